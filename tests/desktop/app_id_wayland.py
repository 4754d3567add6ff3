#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The program's windows under a Wayland compositor carry the program's id as their app id,
and a desktop entry of that name, with the program's icon, is what the package installs:
how a Wayland desktop finds the windows' name and icon in its task bar.

Starts the program (MAGCALC_PROGRAM) with the client's side of the protocol logged
(WAYLAND_DEBUG=client), waits for the main window's toplevel to be titled, reads every
set_app_id, ends the program, and checks the entry in the packaging folder (MAGCALC_PACKAGING).

    app_id_wayland.py APP-ID     (inside session.py --wayland)
"""
import os
import re
import subprocess
import sys
import tempfile
import time

APP_ID = re.compile(r'-> xdg_toplevel[@#]\d+\.set_app_id\("(.*)"\)')
MAIN_TITLE = re.compile(r'-> xdg_toplevel[@#]\d+\.set_title\("变压器漏感估算"\)')


def main(argv):
    if len(argv) != 1:
        sys.exit(__doc__)
    want = argv[0]
    if os.environ.get("QT_QPA_PLATFORM") != "wayland" or not os.environ.get("WAYLAND_DISPLAY"):
        sys.exit("app_id_wayland: not inside a Wayland session")
    env = dict(os.environ, WAYLAND_DEBUG="client", QTWEBENGINE_DISABLE_SANDBOX="1")
    with tempfile.TemporaryFile("w+", errors="replace") as log:
        program = subprocess.Popen([os.environ["MAGCALC_PROGRAM"]], env=env, stdin=subprocess.DEVNULL,
                                   stdout=log, stderr=subprocess.STDOUT, start_new_session=True)
        try:
            end = time.monotonic() + 60
            while time.monotonic() < end and program.poll() is None:
                log.seek(0)
                if MAIN_TITLE.search(log.read()):
                    break
                time.sleep(0.1)
            time.sleep(0.5)
        finally:
            program.terminate()
            try:
                program.wait(10)
            except subprocess.TimeoutExpired:
                program.kill()
                program.wait()
        log.seek(0)
        text = log.read()

    faults = []
    if not MAIN_TITLE.search(text):
        faults.append("the main window's toplevel never showed: " + text[-2000:])
    ids = set(APP_ID.findall(text))
    if ids != {want}:
        faults.append(f"the windows' app ids are {sorted(ids)}, not {want!r}")
    entry = os.path.join(os.environ["MAGCALC_PACKAGING"], want + ".desktop")
    if not os.path.isfile(entry):
        faults.append(f"no desktop entry {want}.desktop")
    else:
        with open(entry, encoding="utf-8") as f:
            lines = f.read().splitlines()
        if "Icon=magcalc" not in lines:
            faults.append(f"{want}.desktop does not name the icon magcalc")
    for fault in faults:
        print("app_id_wayland:", fault, file=sys.stderr)
    if faults:
        sys.exit(1)
    print(f"app_id_wayland: the windows' app id is {want}, its desktop entry names the icon")


if __name__ == "__main__":
    main(sys.argv[1:])
