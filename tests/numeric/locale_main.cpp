// SPDX-License-Identifier: GPL-3.0-or-later
// Entry point of the number-library tests: the locale named by the environment is put in
// force, as a Qt application does at start, so every rule is tested where the C library
// writes and reads a decimal comma.
#include <gtest/gtest.h>

#include "tests/support/environment_locale.h"

int main(int argc, char** argv)
{
    testing_support::useEnvironmentLocale();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
