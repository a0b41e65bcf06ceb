#pragma once

#include "orientation/Commands.h"
#include "tests/pupils/PupilsTest.h"

// The program logged in on a small school of year 2024-2025 with the pupils and orientation
// folders' commands registered.
class OrientationTest : public PupilsTest
{
protected:
    void SetUp() override
    {
        PupilsTest::SetUp();
        orientation::registerCommands();
    }
};
