// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's command line, read before the QApplication exists: --help and --version
// answer on standard output and end the program before any window, display or platform
// plugin is needed; an option the program does not know ends it with a message and
// exit status 2; where there is no display for Qt's X11 or Wayland platform, one line says so
// and the status is 1. Qt's own options (-platform, -style, -reverse, ...) are let through for
// the QApplication to take. `magcalc wire ...` and `magcalc awg ...` compute a wire across
// frequency and the gauge table, print them as CSV and end the program the same way, without
// a display.

#include <optional>

namespace cli {

// The program's version, from the project's version in the build.
const char* version();

// The exit status when the program is to end at once (help, version, a faulty command
// line, no display), nothing when it is to run.
std::optional<int> handle(int argc, char** argv);

}  // namespace cli
