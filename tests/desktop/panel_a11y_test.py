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
  shows them, with all three windows open;
- with nothing active when the program starts (a screen reader started later): the main
  window's page is readable as well once the status turns on.
"""

import os
import subprocess
import sys

import desktop
from stand_in_site import MISSING, StandInSite
from atspi_tree import (HAN, FocusEvents, application, descendants, in_panel, name, panels,
                        pump, role, screen_centre, set_bus_status, top_levels, wait_for_page)
from session import wait_for

ENV = dict(os.environ)  # the desktop session.py started


def start_program(site, always_on):
    env = site.program_env(ENV)
    env.pop("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", None)
    if always_on:
        env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
    return desktop.start(env)


def x_windows(pid):
    """Titles of the program's mapped windows, as the X server has them."""
    r = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)], env=ENV,
                       capture_output=True, text=True)
    titles = []
    for wid in r.stdout.split():
        t = subprocess.run(["xdotool", "getwindowname", wid], env=ENV, capture_output=True,
                           text=True)
        if t.returncode == 0:
            titles.append(t.stdout.strip())
    return sorted(titles)


def raise_window(title):
    """Brings a window to the front as a click on it would (another may cover it)."""
    r = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{title}$"],
                       env=ENV, capture_output=True, text=True)
    for wid in r.stdout.split():
        subprocess.run(["xdotool", "windowactivate", "--sync", wid], env=ENV, check=False,
                       timeout=30)
    pump(0.3)


def open_from_selector(app, main, option_text, known):
    raise_window(name(main))
    option = next(a for a in descendants(main)
                  if role(a) == "radio button" and option_text in name(a))
    x, y = screen_centre(option)
    subprocess.run(["xdotool", "mousemove", str(x), str(y), "click", "1"], env=ENV, check=True)
    return wait_for(lambda: next((w for w in top_levels(app) if name(w) not in known), None),
                    timeout=60, interval=0.2, what=f"the window opened by {option_text}")


def next_focus(events, key, timeout=15.0):
    """Presses a key and returns the focus events it caused (waits for the first)."""
    subprocess.run(["xdotool", "key", key], env=ENV, check=True)
    first = wait_for(lambda: events.take() or None, timeout=timeout, interval=0.05,
                     what=f"a focus event after {key}")
    pump(0.3)
    return first + events.take()


class PanelA11y(desktop.DesktopTest):
    def check_page(self, panel):
        texts = wait_for_page(panel)
        headings = [t for r, t in texts if r == "heading" and t.strip()]
        others = [t for r, t in texts if r not in ("heading", "document web") and HAN.search(t)
                  and t not in headings]
        self.assertTrue(headings and all(HAN.search(h) for h in headings),
                        f"the panel's page has no Chinese heading: {headings}")
        self.assertTrue(others, "the page's paragraphs are not readable")

    def check_tab_through_panel(self, main):
        events = FocusEvents()
        try:
            raise_window(name(main))
            events.take()
            # Forwards through the window until the focus has gone into the panel and out.
            steps, been_inside = [], False
            for _ in range(60):
                step = [(in_panel(a), r, n) for a, r, n in next_focus(events, "Tab")]
                steps.append(step)
                if been_inside and not step[-1][0]:
                    break
                been_inside = been_inside or any(inside for inside, _, _ in step)
            entered = next((i for i, st in enumerate(steps) if st[-1][0]), None)
            self.assertIsNotNone(entered, "Tab never reaches the panel's page")
            inside_events = [e for st in steps[entered:-1] for e in st if e[0]]
            self.assertTrue(all(n for _, _, n in inside_events),
                            f"a focus inside the panel without a name: "
                            f"{[(r, n) for _, r, n in inside_events]}")
            left = steps[-1][-1]
            self.assertTrue(not left[0] and left[2],
                            f"Tab does not leave the panel to a named control: {left[1:]}")
            # And backwards into the page again.
            back = next_focus(events, "shift+Tab")
            self.assertTrue(in_panel(back[-1][0]) and back[-1][2],
                            f"Shift+Tab does not go back into the panel, named: "
                            f"{[(r, n) for _, r, n in back]}")
        finally:
            events.close()

    def start_on_stand_in_site(self):
        """The program, its panels' pages served by a stand-in site that ends with the test."""
        site = StandInSite(default=MISSING)
        site.start()
        self.addCleanup(site.stop)
        return start_program(site, always_on=False)

    def test_readable_panels(self):
        set_bus_status(ENV, IsEnabled=True, ScreenReaderEnabled=False)
        program = self.start_on_stand_in_site()
        try:
            app = application(program.pid)
            main = wait_for(lambda: (top_levels(app) or [None])[0], what="the main window")
            title = name(main)
            with self.subTest(window=title):
                main_panels = wait_for(lambda: panels(main), what="the main window's panel")
                self.assertEqual(len(main_panels), 1, "one panel")
                self.check_page(main_panels[0])
            with self.subTest(window=title, check="Tab through the panel"):
                self.check_tab_through_panel(main)

            known = {title}
            for option in (w.option for w in desktop.OPENED):
                with self.subTest(option=option):
                    window = open_from_selector(app, main, option, known)
                    known.add(name(window))
                    window_panels = wait_for(lambda: panels(window),
                                             what=f"{name(window)}'s panel")
                    self.assertEqual(len(window_panels), 1, f"{name(window)}: one panel")
                    self.check_page(window_panels[0])

            with self.subTest(check="top-level accessibles"):
                accessible = sorted(name(w) for w in top_levels(app))
                self.assertEqual(accessible, x_windows(program.pid),
                                 "the top-level accessibles are the program's windows")
                self.assertNotIn("Offscreen", accessible)
        finally:
            desktop.stop(program)

    def test_page_readable_for_a_screen_reader_started_later(self):
        set_bus_status(ENV, IsEnabled=False, ScreenReaderEnabled=False)
        self.addCleanup(set_bus_status, ENV, IsEnabled=True, ScreenReaderEnabled=False)
        program = self.start_on_stand_in_site()
        try:
            app = application(program.pid)
            main = wait_for(lambda: (top_levels(app) or [None])[0], what="the main window")
            main_panels = wait_for(lambda: panels(main), what="the main window's panel")
            # The screen reader starts.
            set_bus_status(ENV, IsEnabled=True, ScreenReaderEnabled=True)
            self.check_page(main_panels[0])
        finally:
            desktop.stop(program)


if __name__ == "__main__":
    sys.exit(desktop.main())
