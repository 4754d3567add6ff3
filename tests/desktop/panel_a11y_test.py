#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The web panels as a screen reader meets them, over the accessibility bus on an X desktop.

Runs inside session.py --x11 --wm ... --atspi (it uses that desktop and bus). Checks:
- with assistive technology active (the accessibility bus's status says so; whether the
  program asks the bus right is tested by web_a11y_switch_test): each window's panel is named, and its page (the engine's
  own page for a page that a stand-in site does not have) is readable: a heading and paragraph
  text as its children;
- Tab into the main window's panel and out of it again (real key presses) moves the focus with
  names, forwards and backwards;
- the application's top-level accessibles are exactly the program's windows, as the X server
  shows them, with all three windows open.
"""

import os
import subprocess
import sys

import session
from stand_in_site import MISSING, StandInSite
from atspi_tree import (HAN, PAGE_TIMEOUT, FocusEvents, application, descendants, in_panel,
                             name, panels, pump, role, screen_centre,
                             set_bus_status, top_levels, wait_for_page)
from session import wait_for

PROGRAM = os.environ["MAGCALC_PROGRAM"]
failures = []


def check(condition, message):
    print(("ok:   " if condition else "FAIL: ") + message, flush=True)
    if not condition:
        failures.append(message)


def start_program(s, always_on):
    env = s.site.program_env(s.env)
    env.pop("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", None)
    if always_on:
        env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
    return subprocess.Popen([PROGRAM], env=env, start_new_session=True,
                            stdin=subprocess.DEVNULL)


def x_windows(s, pid):
    """Titles of the program's mapped windows, as the X server has them."""
    r = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)], env=s.env,
                       capture_output=True, text=True)
    titles = []
    for wid in r.stdout.split():
        t = subprocess.run(["xdotool", "getwindowname", wid], env=s.env, capture_output=True,
                           text=True)
        if t.returncode == 0:
            titles.append(t.stdout.strip())
    return sorted(titles)


def check_page(window_title, panel):
    texts = wait_for_page(panel)
    headings = [t for r, t in texts if r == "heading" and t.strip()]
    others = [t for r, t in texts if r not in ("heading", "document web") and HAN.search(t)
              and t not in headings]
    check(bool(headings) and all(HAN.search(h) for h in headings),
          f"{window_title}: the panel's page has a Chinese heading {headings}")
    check(bool(others), f"{window_title}: the page's paragraphs are readable ({others[:4]})")


def raise_window(s, title):
    """Brings a window to the front as a click on it would (another may cover it)."""
    r = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{title}$"],
                       env=s.env, capture_output=True, text=True)
    for wid in r.stdout.split():
        subprocess.run(["xdotool", "windowactivate", "--sync", wid], env=s.env, check=False,
                       timeout=30)
    pump(0.3)


def open_from_selector(s, app, main, option_text, known):
    raise_window(s, name(main))
    option = next(a for a in descendants(main)
                  if role(a) == "radio button" and option_text in name(a))
    x, y = screen_centre(option)
    subprocess.run(["xdotool", "mousemove", str(x), str(y), "click", "1"], env=s.env, check=True)
    return wait_for(lambda: next((w for w in top_levels(app) if name(w) not in known), None),
                    timeout=60, interval=0.2, what=f"the window opened by {option_text}")


def next_focus(s, events, key, timeout=15.0):
    """Presses a key and returns the focus events it caused (waits for the first)."""
    subprocess.run(["xdotool", "key", key], env=s.env, check=True)
    first = wait_for(lambda: events.take() or None, timeout=timeout, interval=0.05,
                     what=f"a focus event after {key}")
    pump(0.3)
    return first + events.take()


def check_tab_through_panel(s, main):
    events = FocusEvents()
    try:
        raise_window(s, name(main))
        events.take()
        # Forwards through the window until the focus has gone into the panel and out again.
        steps, been_inside = [], False
        for _ in range(60):
            step = [(in_panel(a), r, n) for a, r, n in next_focus(s, events, "Tab")]
            steps.append(step)
            if been_inside and not step[-1][0]:
                break
            been_inside = been_inside or any(inside for inside, _, _ in step)
        entered = next((i for i, st in enumerate(steps) if st[-1][0]), None)
        check(entered is not None, "Tab reaches the panel's page")
        if entered is None:
            return
        inside_events = [e for st in steps[entered:-1] for e in st if e[0]]
        check(all(n for _, _, n in inside_events),
              f"every focus inside the panel is named: {[(r, n) for _, r, n in inside_events]}")
        left = steps[-1][-1]
        check(not left[0] and bool(left[2]),
              f"Tab leaves the panel to a named control: {left[1:]}")
        # And backwards into the page again.
        back = next_focus(s, events, "shift+Tab")
        check(in_panel(back[-1][0]) and bool(back[-1][2]),
              f"Shift+Tab goes back into the panel, named: {[(r, n) for _, r, n in back]}")
    finally:
        events.close()


def check_readable_panels(s):
    set_bus_status(s.env, IsEnabled=True, ScreenReaderEnabled=False)
    program = start_program(s, always_on=False)
    try:
        app = application(program.pid)
        main = wait_for(lambda: (top_levels(app) or [None])[0], what="the main window")
        title = name(main)
        main_panels = wait_for(lambda: panels(main), what="the main window's panel")
        check(len(main_panels) == 1, f"{title}: one panel")
        check_page(title, main_panels[0])
        check_tab_through_panel(s, main)

        known = {title}
        for option in ("工字电感", "趋肤效应"):
            window = open_from_selector(s, app, main, option, known)
            known.add(name(window))
            window_panels = wait_for(lambda: panels(window), what=f"{name(window)}'s panel")
            check(len(window_panels) == 1, f"{name(window)}: one panel")
            check_page(name(window), window_panels[0])

        accessible = sorted(name(w) for w in top_levels(app))
        shown = x_windows(s, program.pid)
        check(accessible == shown,
              f"top-level accessibles {accessible} are the program's windows {shown}")
        check("Offscreen" not in accessible, "no engine window among the top-level accessibles")
    finally:
        session.Session.stop(program)


class Desktop:
    """The desktop session.py started: its environment."""
    env = dict(os.environ)


def main():
    desktop = Desktop()
    with StandInSite(default=MISSING) as desktop.site:
        check_readable_panels(desktop)
    if failures:
        print(f"{len(failures)} check(s) failed", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
