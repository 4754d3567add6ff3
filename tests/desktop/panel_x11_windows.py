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

    panel_x11_windows.py        (inside session.py --wm openbox|xfwm4; MAGCALC_PROGRAM)
"""
import os
import signal
import subprocess
import sys
import threading
import time

from Xlib import X, display
from Xlib.error import XError
from Xlib.protocol import event as xevent

from session import wait_for

TWIPS_PER_PIXEL = 15

# Title, object name, the panel's rectangle in the client area (twips) and, for the windows
# opened with the selector, the option's centre in the main window (twips).
WINDOWS = [
    ("变压器漏感估算", "Form1", (0, 6960, 4935, 2055), None),
    ("工字电感", "Form2", (0, 6960, 4935, 2055), (1200 + 1095 // 2, 600 + 240 + 255 // 2)),
    ("高频导线趋肤效应", "Form3", (0, 4800, 5655, 2055), (2640 + 1095 // 2, 600 + 240 + 255 // 2)),
]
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
        """Distinct colours in a rectangle of the client window (sampled)."""
        x, y, width, height = (v // TWIPS_PER_PIXEL for v in rect)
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
    subprocess.run(["xdotool", *args], check=True, capture_output=True)


def main():
    program = os.environ["MAGCALC_PROGRAM"]
    watcher = Watcher()
    watcher.start()
    screen = Screen()
    proc = subprocess.Popen([program], stdin=subprocess.DEVNULL, start_new_session=True)
    faults = []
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
                faults.append(f"{name} moved from {first_place[name]} to {place}")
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
        for title, name, panel, option in WINDOWS:
            if option is not None:
                main_window = found["Form1"]
                xdotool("windowactivate", "--sync", str(main_window))
                xdotool("windowraise", str(main_window))
                x, y = (v // TWIPS_PER_PIXEL for v in option)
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
        if proc.poll() is None and "Form1" in found:
            screen.close(found["Form1"])
        try:
            code = proc.wait(30)
        except subprocess.TimeoutExpired:
            os.killpg(proc.pid, signal.SIGKILL)
            code = proc.wait()
        watcher.stopping = True

    if code != 0:
        faults.append(f"the program ended with code {code} after its main window was closed")
    for title, name, _, _ in WINDOWS:
        wid = found.get(name)
        if wid is None:
            continue
        for t, kind in watcher.events(wid):
            if kind in ("unmap", "destroy") and t <= watch_until[name]:
                faults.append(f"{name}'s client window {wid:#x}: {kind} while watched")
        # Another client window of the same title mapped while this one was watched: a
        # replacement.
        for other, t in watcher.mapped(title)[1:]:
            if t <= watch_until[name]:
                faults.append(f"{name}: another client window {other:#x} of its title was mapped")
    if faults:
        print("\n".join(faults))
        return 1
    print("panel_x11_windows: every window kept its one client window and its place")
    return 0


if __name__ == "__main__":
    sys.exit(main())
