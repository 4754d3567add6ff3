#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The program's windows under a Wayland compositor while their panels' pages arrive.

Runs the in-process window test (panel_windows_test: the three windows, each page loaded and
drawn, the conductor window closed, the drum-core window closed with No) on the wayland
platform, with the client's side of the protocol logged (WAYLAND_DEBUG=client), and reads the
log: each window is one xdg toplevel from its show to its close, never made again, and the
test ends with code 0.

    panel_wayland.py TEST-PROGRAM     (inside session.py --wayland)
"""
import os
import re
import subprocess
import sys

import desktop

WINDOWS = {title: form for form, title in desktop.TITLES.items()}

# Objects are logged as interface@id (libwayland before 1.23) or interface#id.
NEW_TOPLEVEL = re.compile(r"-> xdg_surface[@#]\d+\.get_toplevel\(new id xdg_toplevel[@#](\d+)\)")
TITLE = re.compile(r'-> xdg_toplevel[@#](\d+)\.set_title\("(.*)"\)')
GONE = re.compile(r"-> xdg_toplevel[@#](\d+)\.destroy\(\)")
STEP = re.compile(r"^panel-test: (\w+) (\S+)")


TEST_PROGRAM = None


def run_the_window_test():
    """The window test's exit code, its protocol log and its steps."""
    env = dict(os.environ, WAYLAND_DEBUG="client")
    run = subprocess.run([TEST_PROGRAM], env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                         text=True, errors="replace", timeout=600)
    log = run.stdout.splitlines()

    live = {}        # toplevel object id -> window name (None until titled)
    made = {}        # window name -> toplevels made for it
    ended = {}       # window name -> toplevels ended
    steps = []       # (step, window) in order, with the protocol events among them
    for line in log:
        if m := NEW_TOPLEVEL.search(line):
            live[m.group(1)] = None
        elif m := TITLE.search(line):
            name = WINDOWS.get(m.group(2))
            if name and live.get(m.group(1)) is None:
                live[m.group(1)] = name
                made[name] = made.get(name, 0) + 1
                steps.append(("toplevel", name))
        elif m := GONE.search(line):
            name = live.pop(m.group(1), None)
            if name:
                ended[name] = ended.get(name, 0) + 1
                steps.append(("ended", name))
        elif m := STEP.match(line):
            steps.append((m.group(1), m.group(2)))

    for line in log:
        if line.startswith("panel-test:") or "Failure" in line or "FAILED" in line:
            print(line)
    return run.returncode, made, ended, steps


class PanelWayland(desktop.DesktopTest):
    def test_every_window_is_one_toplevel_from_its_show_to_its_close(self):
        code, made, ended, steps = run_the_window_test()
        with self.subTest(check="exit code"):
            self.assertEqual(code, 0, "the window test's exit code")
        for name in WINDOWS.values():
            with self.subTest(window=name):
                self.assertEqual(made.get(name, 0), 1, "toplevels made")
                self.assertIn(("loaded", name), steps, "its page never loaded")
                # From its page's arrival the window is watched for another 2 s and more; its
                # toplevel ends only when the window is closed, after every page has arrived.
                if ("ended", name) in steps:
                    self.assertGreater(steps.index(("ended", name)),
                                       steps.index(("loaded", "Form3")),
                                       "its toplevel ended while the pages arrived")
        with self.subTest(window="Form3", check="closed"):
            self.assertIn(("closed", "Form3"), steps, "Form3 did not close")
            self.assertEqual(ended.get("Form3", 0), 1, "Form3's toplevel did not end once")


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    if os.environ.get("QT_QPA_PLATFORM") != "wayland" or not os.environ.get("WAYLAND_DISPLAY"):
        sys.exit("panel_wayland: not inside a Wayland session")
    TEST_PROGRAM = sys.argv[1]
    sys.exit(desktop.main())
