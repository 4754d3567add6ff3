// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/wayland_compositor.h"

#include <QDebug>
#include <QGuiApplication>

#ifdef MAGCALC_WAYLAND_CLIENT
#include <cstring>

#include <poll.h>
#include <wayland-client.h>

// Made by wayland-scanner from the protocols' XML (ui/CMakeLists.txt).
#include "xdg-activation-v1-client-protocol.h"
#include "xdg-decoration-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"
#endif

#include "ui/ui_log.h"

namespace ui {

bool onWayland() { return QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

namespace {

#ifdef MAGCALC_WAYLAND_CLIENT
// The globals are bound at version 1: the question needs nothing of a later one, and the
// compositor then sends no event of a later one.
struct Probe {
    CompositorOffers offers;
    wl_compositor* compositor = nullptr;
    xdg_wm_base* wmBase = nullptr;
    zxdg_decoration_manager_v1* manager = nullptr;
    uint32_t mode = 0;  // the decoration's answer; 0 none yet
    bool configured = false;
};

void onGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t)
{
    auto* p = static_cast<Probe*>(data);
    auto is = [interface](const wl_interface& i) { return std::strcmp(interface, i.name) == 0; };
    auto bind = [&](const wl_interface& i) { return wl_registry_bind(registry, name, &i, 1); };
    if (is(zxdg_decoration_manager_v1_interface)) {
        p->offers.decorations = true;
        p->manager =
            static_cast<zxdg_decoration_manager_v1*>(bind(zxdg_decoration_manager_v1_interface));
    } else if (is(xdg_activation_v1_interface)) {
        p->offers.activation = true;
    } else if (is(wl_compositor_interface)) {
        p->compositor = static_cast<wl_compositor*>(bind(wl_compositor_interface));
    } else if (is(xdg_wm_base_interface)) {
        p->wmBase = static_cast<xdg_wm_base*>(bind(xdg_wm_base_interface));
    }
}

const wl_registry_listener registryListener = {
    .global = onGlobal,
    .global_remove = [](void*, wl_registry*, uint32_t) {},
};
const xdg_wm_base_listener wmBaseListener = {
    .ping = [](void*, xdg_wm_base* wmBase, uint32_t serial) { xdg_wm_base_pong(wmBase, serial); },
};
const xdg_surface_listener surfaceListener = {
    .configure = [](void* data, xdg_surface*,
                    uint32_t) { static_cast<Probe*>(data)->configured = true; },
};
// Events of the versions after the first never come to an object bound at version 1.
const xdg_toplevel_listener toplevelListener = {
    .configure = [](void*, xdg_toplevel*, int32_t, int32_t, wl_array*) {},
    .close = [](void*, xdg_toplevel*) {},
    .configure_bounds = [](void*, xdg_toplevel*, int32_t, int32_t) {},
    .wm_capabilities = [](void*, xdg_toplevel*, wl_array*) {},
};
const zxdg_toplevel_decoration_v1_listener decorationListener = {
    .configure = [](void* data, zxdg_toplevel_decoration_v1*,
                    uint32_t mode) { static_cast<Probe*>(data)->mode = mode; },
};
#endif

CompositorOffers askCompositor()
{
#ifdef MAGCALC_WAYLAND_CLIENT
    Probe probe;
    wl_display* display = wl_display_connect(nullptr);
    if (!display)
        return probe.offers;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registryListener, &probe);
    wl_display_roundtrip(display);
    // Offering decorations is not yet making them: a KWin without a decoration plugin offers
    // them and answers "client side", and Qt would draw its own bar. So a surface that is
    // never shown (no buffer) asks for them as Qt would, and the answer decides; it comes
    // in the first configure, after the surface's first commit.
    if (probe.manager && probe.compositor && probe.wmBase) {
        xdg_wm_base_add_listener(probe.wmBase, &wmBaseListener, nullptr);
        wl_surface* surface = wl_compositor_create_surface(probe.compositor);
        xdg_surface* xdgSurface = xdg_wm_base_get_xdg_surface(probe.wmBase, surface);
        xdg_toplevel* toplevel = xdg_surface_get_toplevel(xdgSurface);
        zxdg_toplevel_decoration_v1* decoration =
            zxdg_decoration_manager_v1_get_toplevel_decoration(probe.manager, toplevel);
        xdg_surface_add_listener(xdgSurface, &surfaceListener, &probe);
        xdg_toplevel_add_listener(toplevel, &toplevelListener, &probe);
        zxdg_toplevel_decoration_v1_add_listener(decoration, &decorationListener, &probe);
        zxdg_toplevel_decoration_v1_set_mode(decoration,
                                             ZXDG_TOPLEVEL_DECORATION_V1_MODE_SERVER_SIDE);
        wl_surface_commit(surface);
        // The configure may follow the first round trip (the compositor sends it when it has
        // handled the commit); half a second at most for a compositor that never answers.
        for (int i = 0; i < 50 && !probe.configured; ++i) {
            if (wl_display_roundtrip(display) < 0 || probe.configured)
                break;
            pollfd ready{wl_display_get_fd(display), POLLIN, 0};
            poll(&ready, 1, 10);
        }
        const bool serverSide = probe.mode == ZXDG_TOPLEVEL_DECORATION_V1_MODE_SERVER_SIDE;
        if (probe.mode != 0)
            probe.offers.decorations = serverSide;
        qCDebug(uiLog) << "the compositor's answer to server-side decorations:"
                       << (probe.mode == 0 ? "none"
                           : serverSide    ? "server side"
                                           : "client side");
        // Taken down in the order the protocol asks: the role objects before their surface.
        zxdg_toplevel_decoration_v1_destroy(decoration);
        xdg_toplevel_destroy(toplevel);
        xdg_surface_destroy(xdgSurface);
        wl_surface_destroy(surface);
    }
    if (probe.manager)
        zxdg_decoration_manager_v1_destroy(probe.manager);
    if (probe.wmBase)
        xdg_wm_base_destroy(probe.wmBase);
    if (probe.compositor)
        wl_compositor_destroy(probe.compositor);
    wl_registry_destroy(registry);
    wl_display_roundtrip(display);
    wl_display_disconnect(display);
    return probe.offers;
#else
    return {};
#endif
}

}  // namespace

const CompositorOffers& compositorOffers()
{
    static const CompositorOffers offers = onWayland() ? askCompositor() : CompositorOffers{};
    return offers;
}

}  // namespace ui
