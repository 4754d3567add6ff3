#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""A minimised window comes back when its option is chosen again, under an X11 window manager.

    x11_minimise_test.py      (inside session.py --wm openbox --atspi)

openbox offers minimise on the tool windows whatever their hints say. The drum-core window is
opened from its option, minimised the way the window manager's button does it (xdotool
windowminimize: the ICCCM iconify request), and its option chosen again (another option first):
the window is mapped again (WM_STATE Normal, not _NET_WM_STATE_HIDDEN) and the active one. The
same for the conductor window.
"""
import os
import subprocess
import sys
import time

from session import wait_for
import atspi_tree as at
from atspi_tree import Atspi
import desktop
from desktop import MAIN

# Each window by its option in the main window's selector, and its title.
WINDOWS = [(w.option, w.title) for w in desktop.OPENED]


def x(*args):
    return subprocess.run(list(args), capture_output=True, text=True).stdout


def window_id(title):
    ids = x("xdotool", "search", "--name", f"^{title}$").split()
    return ids[-1] if ids else None


def iconic(wid):
    state = x("xprop", "-id", wid, "WM_STATE", "_NET_WM_STATE")
    return "Iconic" in state or "_NET_WM_STATE_HIDDEN" in state


def active_window():
    out = x("xprop", "-root", "_NET_ACTIVE_WINDOW").split()
    return int(out[-1], 16) if out and out[-1].startswith("0x") else None


def press(acc):
    Atspi.Action.do_action(acc, 0)


def option(main_win, caption):
    return wait_for(lambda: next((a for a in at.descendants(main_win)
                                  if at.role(a) == "radio button" and at.name(a) == caption),
                                 None), what=f"the option {caption}")


def check_minimised_windows_come_back(t):
    with desktop.running(env=dict(os.environ, QTWEBENGINE_DISABLE_SANDBOX="1")) as p:
        app = at.application(p.pid)
        main_win = wait_for(lambda: next((w for w in at.top_levels(app) if at.name(w) == MAIN),
                                         None), what="the main window")
        for caption, title in WINDOWS:
            press(option(main_win, caption))
            wid = wait_for(lambda: window_id(title), what=f"the window {title}")
            wait_for(lambda: not iconic(wid), what=f"{title} shown")
            subprocess.run(["xdotool", "windowminimize", wid], check=True)
            wait_for(lambda: iconic(wid), what=f"{title} minimised")
            press(option(main_win, "气隙"))
            time.sleep(0.3)
            press(option(main_win, caption))
            try:
                wait_for(lambda: not iconic(wid) and active_window() == int(wid),
                         timeout=5, what=f"{title} back")
                back = ""
            except TimeoutError:
                back = f" (still minimised or not active: {x('xprop', '-id', wid, 'WM_STATE', '_NET_WM_STATE')})"
            t.check(not back, f"{title}: back, shown and active after its option is chosen again"
                    + back)


class X11Minimise(desktop.DesktopTest):
    def test_a_minimised_window_comes_back_when_its_option_is_chosen_again(self):
        check_minimised_windows_come_back(self)


if __name__ == "__main__":
    sys.exit(desktop.main())
