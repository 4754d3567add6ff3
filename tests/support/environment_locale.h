// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The C library's locale named by the environment put in force, as a Qt application does at
// start on Linux. On Windows neither the C library nor Qt reads LC_ALL, so there the test
// mains name it themselves: the comma-decimal runs set LC_ALL to Windows' own name of a
// comma locale.

#include <clocale>
#include <cstdlib>

namespace testing_support {

inline void useEnvironmentLocale()
{
#ifdef _WIN32
    const char* name = std::getenv("LC_ALL");
    std::setlocale(LC_ALL, name ? name : "");
#else
    std::setlocale(LC_ALL, "");
#endif
}

}  // namespace testing_support
