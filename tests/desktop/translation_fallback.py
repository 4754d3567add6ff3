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

from session import wait_for

TIMEOUT = 60.0


def main():
    with tempfile.TemporaryDirectory(prefix="magcalc-no-qm-") as folder:
        program = os.path.join(folder, "magcalc")
        shutil.copy2(os.environ["MAGCALC_PROGRAM"], program)
        empty = os.path.join(folder, "translations")
        os.mkdir(empty)
        # Every other path stays the system's: a qt.conf replaces all of them.
        plugins = os.path.dirname(os.path.dirname(
            glob.glob("/usr/lib/*/qt6/plugins/platforms/libqxcb.so")[0]))
        with open(os.path.join(folder, "qt.conf"), "w") as f:
            f.write(f"[Paths]\nPrefix=/usr\nPlugins={plugins}\nTranslations={empty}\n")
        p = subprocess.Popen([program], start_new_session=True, stdin=subprocess.DEVNULL)
        try:
            def shown():
                if p.poll() is not None:
                    raise RuntimeError(f"the program ended (exit {p.returncode})")
                r = subprocess.run(["xdotool", "search", "--onlyvisible", "--name",
                                    "^变压器漏感估算$"], capture_output=True, text=True)
                return r.stdout.split()
            wait_for(shown, timeout=TIMEOUT, what="the main window")
            # Still running a moment later.
            subprocess.run(["sleep", "1"])
            if p.poll() is not None:
                print(f"the program ended (exit {p.returncode})")
                return 1
        finally:
            p.terminate()
            try:
                p.wait(10)
            except subprocess.TimeoutExpired:
                p.kill()
                p.wait()
    print("translation fallback: the program starts without Qt's Chinese texts")
    return 0


if __name__ == "__main__":
    sys.exit(main())
