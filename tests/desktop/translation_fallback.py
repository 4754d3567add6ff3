#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Without Qt's Chinese texts the program still starts, with Qt's built-in ones.

Runs inside `session.py --x11`. A copy of the program in a folder of its own, whose qt.conf
points Qt's translations at an empty folder, must show its main window and keep running.
"""

import glob
import os
import shutil
import subprocess
import sys
import tempfile
import time

import desktop
from session import wait_for

TIMEOUT = 60.0


class TranslationFallback(desktop.DesktopTest):
    def test_starts_without_qts_chinese_texts(self):
        with tempfile.TemporaryDirectory(prefix="magcalc-no-qm-") as folder:
            program = os.path.join(folder, "magcalc")
            shutil.copy2(desktop.program(), program)
            empty = os.path.join(folder, "translations")
            os.mkdir(empty)
            # Every other path stays the system's: a qt.conf replaces all of them.
            plugins = os.path.dirname(os.path.dirname(
                glob.glob("/usr/lib/*/qt6/plugins/platforms/libqxcb.so")[0]))
            with open(os.path.join(folder, "qt.conf"), "w") as f:
                f.write(f"[Paths]\nPrefix=/usr\nPlugins={plugins}\nTranslations={empty}\n")
            with desktop.running(executable=program) as p:
                def shown():
                    if p.poll() is not None:
                        raise AssertionError(f"the program ended (exit {p.returncode})")
                    r = subprocess.run(["xdotool", "search", "--onlyvisible", "--name",
                                        f"^{desktop.MAIN}$"], capture_output=True, text=True)
                    return r.stdout.split()
                wait_for(shown, timeout=TIMEOUT, what="the main window")
                # Still running a moment later.
                time.sleep(1)
                self.assertIsNone(p.poll(), f"the program ended (exit {p.returncode})")


if __name__ == "__main__":
    sys.exit(desktop.main())
