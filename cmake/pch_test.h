// The test executables' precompiled header: the project's, and GoogleTest.
#include "pch.h"

#include <gtest/gtest.h>
