// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's own title bar, on Wayland. The title bar is the compositor's where it
// decorates windows itself (KWin, sway: xdg-decoration), else Qt would draw its own, with
// minimise and maximise whatever the window's flags (and a maximised fixed-size window is a
// protocol error that ends the program). There the windows are frameless and carry a small
// title bar of their own: caption, a close button, a press on the bar moves the window.

class QWidget;

namespace ui {

// Whether the windows draw their own title bar: on Wayland where the compositor leaves the
// decoration to its clients. Asked of the compositor once (ui/wayland_compositor.h).
bool ownTitleBars();

// Height of that title bar in pixels, above the window's client area.
constexpr int kOwnTitleBarHeight = 24;

// Gives a top-level window (not yet shown) the program's own title bar: frameless, the bar at
// the top. With shiftControls the window's controls (placed by its layout table) move down
// below the bar when it is first shown, and its fixed height grows by the bar; otherwise the
// window's layout makes room for it (a message box).
void giveOwnTitleBar(QWidget* window, bool shiftControls);

}  // namespace ui
