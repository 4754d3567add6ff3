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

WINDOWS = {"变压器漏感估算": "Form1", "工字电感": "Form2", "高频导线趋肤效应": "Form3"}

# Objects are logged as interface@id (libwayland before 1.23) or interface#id.
NEW_TOPLEVEL = re.compile(r"-> xdg_surface[@#]\d+\.get_toplevel\(new id xdg_toplevel[@#](\d+)\)")
TITLE = re.compile(r'-> xdg_toplevel[@#](\d+)\.set_title\("(.*)"\)')
GONE = re.compile(r"-> xdg_toplevel[@#](\d+)\.destroy\(\)")
STEP = re.compile(r"^panel-test: (\w+) (\S+)")


def main(argv):
    if len(argv) != 1:
        sys.exit(__doc__)
    if os.environ.get("QT_QPA_PLATFORM") != "wayland" or not os.environ.get("WAYLAND_DISPLAY"):
        sys.exit("panel_wayland: not inside a Wayland session")
    env = dict(os.environ, WAYLAND_DEBUG="client")
    run = subprocess.run([argv[0]], env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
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

    faults = []
    if run.returncode != 0:
        faults.append(f"the window test ended with code {run.returncode}")
    for name in WINDOWS.values():
        if made.get(name, 0) != 1:
            faults.append(f"{name}: {made.get(name, 0)} toplevels made, not one")
        if ("loaded", name) not in steps:
            faults.append(f"{name}: its page never loaded")
            continue
        # From its page's arrival the window is watched for another 2 s and more; its
        # toplevel ends only when the window is closed, after every page has arrived.
        if ("ended", name) in steps and steps.index(("ended", name)) < steps.index(("loaded", "Form3")):
            faults.append(f"{name}: its toplevel ended while the pages arrived")
    if ("closed", "Form3") not in steps or ended.get("Form3", 0) != 1:
        faults.append("Form3 did not close (its toplevel did not end once)")
    for line in log:
        if line.startswith("panel-test:") or "Failure" in line or "FAILED" in line:
            print(line)
    if faults:
        print("\n".join(faults))
        return 1
    print("panel_wayland: every window was one toplevel from its show to its close")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
