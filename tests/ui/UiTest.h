#pragma once

#include "platform/ui/Application.h"

#include <QApplication>
#include <gtest/gtest.h>

// Every window test runs in the application as the program sets it up.
class UiTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        ui::setUpApplication(*qApp);
    }
};
