// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whether the accessibility bus runs: the engine builds its pages' accessibility only then.

namespace web {

// QT_LINUX_ACCESSIBILITY_ALWAYS_ON, or the accessibility bus registered on the session bus
// now. Its status (a screen reader, the desktop's accessibility switch) is not asked: a screen
// reader started after the program finds the pages' accessibility built, since the engine
// reads its switches once, as it starts. Asking does not start the bus; a Qt without D-Bus
// has no such bus.
bool accessibilityBusRuns();

}  // namespace web
