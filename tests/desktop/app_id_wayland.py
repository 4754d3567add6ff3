#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The program's windows under a Wayland compositor carry the program's id as their app id,
and a desktop entry of that name, with the program's icon, is what the package installs:
how a Wayland desktop finds the windows' name and icon for its task bar.

Starts the program with the client's side of the protocol logged (WAYLAND_DEBUG=client),
waits for the main window's toplevel to be titled, ends the program and reads every
set_app_id; the entry is the one in the packaging folder (MAGCALC_PACKAGING).

    app_id_wayland.py APP-ID     (inside session.py --wayland)
"""
import os
import re
import sys
import tempfile
import time

import desktop

# Objects are logged as interface@id (libwayland before 1.23) or interface#id.
APP_ID = re.compile(r'-> xdg_toplevel[@#]\d+\.set_app_id\("(.*)"\)')
MAIN_TITLE = re.compile(r'-> xdg_toplevel[@#]\d+\.set_title\("' + desktop.MAIN + r'"\)')

APP_ID_WANTED = None


def protocol_log_until_the_main_window():
    env = dict(os.environ, WAYLAND_DEBUG="client", QTWEBENGINE_DISABLE_SANDBOX="1")
    with tempfile.TemporaryFile("w+", errors="replace") as log:
        with desktop.running(env, stdout=log, stderr=log) as program:
            end = time.monotonic() + 60
            while time.monotonic() < end and program.poll() is None:
                log.seek(0)
                if MAIN_TITLE.search(log.read()):
                    break
                time.sleep(0.1)
        log.seek(0)
        return log.read()


class AppIdWayland(desktop.DesktopTest):
    def test_the_windows_app_id_is_the_desktop_entrys_name(self):
        log = protocol_log_until_the_main_window()
        self.assertRegex(log, MAIN_TITLE, "the main window's toplevel never showed")
        self.assertEqual(set(APP_ID.findall(log)), {APP_ID_WANTED}, "the windows' app ids")
        entry = os.path.join(os.environ["MAGCALC_PACKAGING"], APP_ID_WANTED + ".desktop")
        self.assertTrue(os.path.isfile(entry), f"no desktop entry {APP_ID_WANTED}.desktop")
        with open(entry, encoding="utf-8") as f:
            self.assertIn("Icon=magcalc", f.read().splitlines(), "the entry's icon")


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    if os.environ.get("QT_QPA_PLATFORM") != "wayland" or not os.environ.get("WAYLAND_DISPLAY"):
        sys.exit("app_id_wayland: not inside a Wayland session")
    APP_ID_WANTED = sys.argv[1]
    sys.exit(desktop.main())
