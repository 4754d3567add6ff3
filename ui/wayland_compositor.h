// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the Wayland compositor the program runs on does of what the windows use: decorate them
// itself, and activate a window on request. Asked once, on a connection of the program's own
// (Qt's own connection is Qt's), through the client code of the protocols (xdg-shell,
// xdg-decoration, xdg-activation) that wayland-scanner makes from their XML as the program is
// built. A build without the Wayland client library knows of no offer.

namespace ui {

// Whether the program runs on Wayland (Qt's Wayland platform).
bool onWayland();

struct CompositorOffers {
    // It offers xdg-decoration and, asked for server-side decorations, answers so.
    bool decorations = false;
    // It offers xdg-activation: a window is activated with a token from the user's input.
    bool activation = false;
};

// The compositor's offers, asked the first time; none off Wayland.
const CompositorOffers& compositorOffers();

}  // namespace ui
