#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The program's X windows while their panels' pages arrive, watched from the X server.

The program runs as a user starts it, under an X server with a window manager (session.py
--wm ...). A watcher follows every top-level client window through X events (structure
events of the root and of each window). The main window's page is waited for, then the
drum-core and conductor windows are opened with real clicks on the main window's selector
(xdotool) and their pages waited for in turn. A page has arrived when the panel's area of
the window shows it (the panel's own fill is one colour); each window is watched until 2 s
after that. Every window's client X window must stay the same one from its first map on:
never unmapped, destroyed or replaced by another of the same title, and never moved. Closing
the main window the way its close button does (WM_DELETE_WINDOW) ends the program with 0.

Where the selector's options and the panels are comes from the accessibility bus, read in a
first, short run of the program with assistive technology on; the watched run has it off
(the bus's status says so), as a user without a screen reader starts the program.

    panel_x11_windows.py        (inside session.py --wm openbox|xfwm4 --atspi; MAGCALC_PROGRAM)
"""
import os
import subprocess
import sys
import threading
import time

from Xlib import X, display
from Xlib.error import XError
from Xlib.protocol import event as xevent

import desktop
from atspi_tree import (application, descendants, name, panels, role, set_bus_status,
                        top_levels)
from gi.repository import Atspi
from session import wait_for

# The windows in the order they are opened: the main window, then the two of the selector.
FORMS = [w.name for w in desktop.WINDOWS]
PAGE_TIMEOUT = 90.0   # the engine's first start on a loaded two-core machine included
AFTER_PAGE = 2.0


class Watcher(threading.Thread):
    """Records what happens to every top-level client window, on its own X connection."""

    def __init__(self):
        super().__init__(daemon=True)
        self.d = display.Display()
        # A window may be gone before it is looked at; that is no fault of the test's.
        self.d.set_error_handler(lambda *args: None)
        self.root = self.d.screen().root
        self.root.change_attributes(event_mask=X.SubstructureNotifyMask)
        self.d.sync()
        self.lock = threading.Lock()
        self.log = []          # (time, kind, window id)
        self.watched = set()
        self.titles = {}       # window id -> its title when it was mapped
        self.net_wm_name = self.d.intern_atom("_NET_WM_NAME")
        self.utf8 = self.d.intern_atom("UTF8_STRING")
        self.stopping = False

    def run(self):
        while not self.stopping:
            while self.d.pending_events():
                self._record(self.d.next_event())
            time.sleep(0.005)

    def _record(self, e):
        now = time.monotonic()
        kinds = {X.CreateNotify: "create", X.MapNotify: "map", X.UnmapNotify: "unmap",
                 X.DestroyNotify: "destroy", X.ReparentNotify: "reparent"}
        kind = kinds.get(e.type)
        if kind is None:
            return
        if e.type == X.CreateNotify:
            if e.override:
                return
            try:
                e.window.change_attributes(event_mask=X.StructureNotifyMask)
                self.d.flush()
            except XError:
                return
            self.watched.add(e.window.id)
        if e.window.id not in self.watched:
            return
        # A window manager takes a client window into its frame as the window is mapped;
        # that reparenting is reported to the root whatever the window's own selection.
        if e.type in (X.MapNotify, X.ReparentNotify) and e.window.id not in self.titles:
            try:
                p = e.window.get_full_property(self.net_wm_name, self.utf8)
                self.titles[e.window.id] = p.value.decode("utf-8", "replace") if p else ""
            except XError:
                self.titles[e.window.id] = ""
        # The same event comes through the root and through the window itself: once is enough.
        with self.lock:
            if self.log and self.log[-1][1:] == (kind, e.window.id) and now - self.log[-1][0] < 0.05:
                return
            self.log.append((now, kind, e.window.id))

    def events(self, window_id):
        with self.lock:
            return [(t, k) for t, k, w in self.log if w == window_id]

    def mapped(self, title):
        """Client windows of this title in the order of their first map (or their being
        taken into a window manager's frame, whichever was seen first), with its time."""
        with self.lock:
            firsts = {}
            for t, k, w in self.log:
                if k in ("map", "reparent") and w not in firsts and self.titles.get(w) == title:
                    firsts[w] = t
        return sorted(firsts.items(), key=lambda item: item[1])


class Screen:
    """The main thread's own X connection: titles, places and pictures of windows."""

    def __init__(self):
        self.d = display.Display()
        self.root = self.d.screen().root
        self.wm_protocols = self.d.intern_atom("WM_PROTOCOLS")
        self.wm_delete = self.d.intern_atom("WM_DELETE_WINDOW")

    def place(self, wid):
        """Where the client window's top left is on the screen, or None once it is gone."""
        try:
            w = self.d.create_resource_object("window", wid)
            attrs = w.get_attributes()
            if attrs.map_state != X.IsViewable:
                return None
            t = w.translate_coords(self.root, 0, 0)
            return (-t.x, -t.y)
        except XError:
            return None

    def colours(self, wid, rect):
        """Distinct colours in a rectangle of the client window, pixels (sampled)."""
        x, y, width, height = rect
        try:
            w = self.d.create_resource_object("window", wid)
            size = w.get_geometry()
            width = min(width, size.width - x)
            height = min(height, size.height - y)
            image = w.get_image(x, y, width, height, X.ZPixmap, 0xFFFFFFFF)
        except XError:
            return 0
        data = image.data
        seen = set()
        for i in range(0, len(data) - 3, 4 * 3):
            seen.add(data[i:i + 3])
            if len(seen) > 16:
                break
        return len(seen)

    def close(self, wid):
        w = self.d.create_resource_object("window", wid)
        msg = xevent.ClientMessage(window=w, client_type=self.wm_protocols,
                                   data=(32, [self.wm_delete, X.CurrentTime, 0, 0, 0]))
        w.send_event(msg)
        self.d.flush()


def xdotool(*args):
    return subprocess.run(["xdotool", *args], check=True, capture_output=True,
                          text=True).stdout


def places_on_the_bus():
    """Each window's panel rectangle in its client area and, for the windows the selector
    opens, the option's centre in the main window's client area (pixels), as the
    accessibility bus has them in a run of the program with assistive technology on."""
    places = {}
    set_bus_status(os.environ, IsEnabled=True)
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    with desktop.running(env) as program:
        app = application(program.pid)

        def window(title):
            return wait_for(lambda: next((w for w in top_levels(app) if name(w) == title),
                                         None), what=f"{title} on the accessibility bus")

        def relative(acc, win):
            """acc's rectangle in win's client area, once the window has come to rest (a
            window manager places a window after it is mapped)."""
            def read():
                r = acc.get_extents(Atspi.CoordType.SCREEN)
                w = win.get_extents(Atspi.CoordType.SCREEN)
                return (r.x - w.x, r.y - w.y, r.width, r.height)
            last = [None]

            def settled():
                time.sleep(0.2)
                now, last[0] = read(), read()
                return now if now == last[0] else None
            return wait_for(settled, what="a window at rest")

        main = window(desktop.MAIN)
        for form in FORMS:
            title = desktop.TITLES[form]
            option = None
            if form in desktop.SELECTOR_OPTIONS:
                choice = next(a for a in descendants(main) if role(a) == "radio button"
                              and name(a) == desktop.SELECTOR_OPTIONS[form])
                x, y, width, height = relative(choice, main)
                option = (x + width // 2, y + height // 2)
                Atspi.Action.do_action(choice, 0)
            win = window(title)
            panel = wait_for(lambda: panels(win), what=f"{title}'s panel")[0]
            places[form] = (relative(panel, win), option)
    set_bus_status(os.environ, IsEnabled=False)
    print(f"panel_x11_windows: places on the accessibility bus {places}", flush=True)
    return places


class PanelX11Windows(desktop.DesktopTest):
    def test_every_window_keeps_its_one_client_window_and_its_place(self):
        code, found, watch_until, moves, watcher = watch_the_windows()
        with self.subTest(check="exit code"):
            self.assertEqual(code, 0, "the program's exit code after its main window was closed")
        for name in FORMS:
            with self.subTest(window=name):
                self.assertIn(name, found, "never mapped")
                wid = found[name]
                self.assertEqual(moves.get(name, []), [], "moved")
                gone = [kind for t, kind in watcher.events(wid)
                        if kind in ("unmap", "destroy") and t <= watch_until[name]]
                self.assertEqual(gone, [], f"the client window {wid:#x} while watched")
                # Another client window of the same title mapped while this one was watched:
                # a replacement.
                others = [f"{other:#x}" for other, t in watcher.mapped(desktop.TITLES[name])[1:]
                          if t <= watch_until[name]]
                self.assertEqual(others, [], "other client windows of its title mapped")


def watch_the_windows():
    """Runs the program through its three windows and closes it; returns its exit code, each
    window's client window, the time until which each was watched, its moves, and the
    watcher."""
    screen = Screen()
    places = places_on_the_bus()
    # The watched run: no assistive technology.
    env = {k: v for k, v in os.environ.items()
           if k not in ("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "QT_ACCESSIBILITY")}
    watcher = Watcher()
    watcher.start()
    proc = desktop.start(env)
    moves = {}        # object name -> its moves
    found = {}        # object name -> client window id
    first_place = {}  # object name -> place at its first map
    watch_until = {}  # object name -> time until which it is watched

    def client_of(title):
        mapped = watcher.mapped(title)
        return mapped[0][0] if mapped else None

    def check_places():
        for name, wid in found.items():
            place = screen.place(wid)
            if place is not None and place != first_place[name]:
                moves.setdefault(name, []).append(f"from {first_place[name]} to {place}")
                first_place[name] = place

    def wait_watching(condition, timeout, what):
        def step():
            check_places()
            for name, wid in found.items():
                for t, kind in watcher.events(wid):
                    if kind in ("unmap", "destroy"):
                        raise AssertionError(f"{name}'s client window {wid:#x}: {kind}"
                                             f" while waiting for {what}")
            return condition()
        return wait_for(step, timeout=timeout, interval=0.1, what=what)

    try:
        for name in FORMS:
            title = desktop.TITLES[name]
            panel, option = places[name]
            if option is not None:
                main_window = found[desktop.WINDOWS[0].name]
                xdotool("windowactivate", "--sync", str(main_window))
                xdotool("windowraise", str(main_window))
                x, y = option
                xdotool("mousemove", "--window", str(main_window), str(x), str(y), "click", "1")
            wid = wait_watching(lambda: client_of(title), 60, f"{name} to be mapped")
            found[name] = wid
            first_place[name] = wait_for(lambda: screen.place(wid), what=f"{name}'s place")
            wait_watching(lambda: screen.colours(wid, panel) > 4, PAGE_TIMEOUT, f"{name}'s page")
            end = time.monotonic() + AFTER_PAGE
            wait_watching(lambda: time.monotonic() > end, AFTER_PAGE + 5, "the time after the page")
            watch_until[name] = time.monotonic()
            print(f"panel_x11_windows: {name} (window {wid:#x}) showed its page")
    finally:
        if proc.poll() is None and desktop.WINDOWS[0].name in found:
            screen.close(found[desktop.WINDOWS[0].name])
        try:
            code = proc.wait(30)
        except subprocess.TimeoutExpired:
            desktop.stop(proc, grace=0)
            code = proc.wait()
        watcher.stopping = True

    return code, found, watch_until, moves, watcher


if __name__ == "__main__":
    sys.exit(desktop.main())
