// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Qt's bridge to the accessibility bus: kept connected where the bus runs, and silenced while
// a NoNews (ui/accessibility.h) lives.

namespace ui {

// Connects Qt's bridge to the accessibility bus at once where the bus runs (Linux); called
// once, as the accessibility is installed.
void keepAccessibleWhereTheBusRuns();

}  // namespace ui
