// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whether assistive technology is active: the engine builds its pages' accessibility only then.

namespace web {

// By the rule Qt's own bridge to assistive technology follows, read at this moment (Qt's
// bridge may not have heard its answer yet): QT_LINUX_ACCESSIBILITY_ALWAYS_ON, or the
// accessibility bus's status (a screen reader, or the desktop's accessibility switch). The bus
// is asked only if it runs (asking would start it); a Qt without D-Bus has no such bus.
bool assistiveTechnologyActive();

}  // namespace web
