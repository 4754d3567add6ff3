#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Measures what the page's accessibility tree costs in memory (not a test).

Starts the program in three set-ups in turn: nothing active; the engine's accessibility tree
forced on with no assistive technology; assistive technology active (the accessibility bus's
IsEnabled). Some seconds after the start it adds up the private memory (Private_Clean +
Private_Dirty of /proc/PID/smaps_rollup) of the program's process tree, of the program and of
the page's process, and prints medians. The program now builds the tree wherever the bus runs,
so with it all three set-ups build it; the first gives the cost beside the figures measured
before that change (docs/performance.md). Run it inside a desktop session with the bus:

    tests/desktop/session.py --x11 --wm openbox --atspi -- \\
        /usr/bin/python3 tests/web/measure_page_accessibility.py BUILD/magcalc [--runs N] [--after S]
"""
import argparse
import os
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "desktop"))
from atspi_tree import command_line, process_tree, set_bus_status  # noqa: E402

SETUPS = {
    "nothing active": ({"IsEnabled": False}, {}),
    "tree forced": ({"IsEnabled": False},
                    {"QTWEBENGINE_CHROMIUM_FLAGS": "--force-renderer-accessibility"}),
    "assistive technology active": ({"IsEnabled": True}, {}),
}


def private_mb(pid):
    total = 0
    try:
        with open(f"/proc/{pid}/smaps_rollup") as f:
            for line in f:
                if line.startswith(("Private_Clean:", "Private_Dirty:")):
                    total += int(line.split()[1])
    except OSError:
        pass
    return total / 1024


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program")
    parser.add_argument("--runs", type=int, default=6)
    parser.add_argument("--after", type=float, default=15.0, help="seconds after the start")
    args = parser.parse_args()
    results = {name: {"tree": [], "program": [], "page": []} for name in SETUPS}
    for _ in range(args.runs):
        for name, (bus, extra) in SETUPS.items():
            set_bus_status(os.environ, **bus)
            env = dict(os.environ)
            env.pop("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", None)
            env.update(extra)
            p = subprocess.Popen([args.program], env=env, start_new_session=True,
                                 stderr=subprocess.DEVNULL)
            time.sleep(args.after)
            tree = process_tree(p.pid)
            pages = [q for q in tree if "--type=renderer" in " ".join(command_line(q))]
            results[name]["tree"].append(sum(private_mb(q) for q in tree))
            results[name]["program"].append(private_mb(p.pid))
            results[name]["page"].append(sum(private_mb(q) for q in pages))
            os.killpg(p.pid, 9)
            p.wait()
    for name, columns in results.items():
        print(f"{name}: " + ", ".join(
            f"{column} {statistics.median(values):.1f} MB ({' '.join(f'{v:.0f}' for v in values)})"
            for column, values in columns.items()))


if __name__ == "__main__":
    main()
