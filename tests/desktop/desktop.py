# SPDX-License-Identifier: GPL-3.0-or-later
"""What every desktop test script shares: the program's windows, starting and stopping it,
and its checks.

- WINDOWS: the program's windows (OPENED: those the selector opens); TITLES: each window's
  title by its object name (MAIN, DRUM_CORE, CONDUCTOR for short).
- start() starts the program (MAGCALC_PROGRAM) as a user does, in a process group of its own
  (and ending with the script, however the script ends);
  stop() ends it and everything it started (SIGTERM to the group, SIGKILL after a grace
  period); running() is the two around a block.
- xdotool() runs xdotool on the test's desktop; x_window() waits for a window by its title.
- Checks: a script's checks are the test methods of a unittest.TestCase (DesktopTest), each
  row of a table of cases a subTest, so that every row is checked and reported however many
  fail (check() is one such check, printed as it is made); main() runs them and gives the
  exit code.
- kept_logs() is a new folder for the logs a test keeps for a look afterwards.
"""

import collections
import contextlib
import os
import subprocess
import sys
import tempfile
import unittest

import session
from session import wait_for

# The program's windows, one row each, the main window first: object name, title, and the
# caption of the calculator selector's option that opens it (None for the main window). A
# script over every window, or every window the selector opens (OPENED), reads these rows;
# tests/support/windows.h keeps the same rows for the C++ tests.
Window = collections.namedtuple("Window", "name title option")
WINDOWS = [
    Window("Form1", "变压器漏感估算", None),
    Window("Form2", "工字电感", "工字电感"),
    Window("Form3", "高频导线趋肤效应", "趋肤效应"),
]
OPENED = WINDOWS[1:]

TITLES = {w.name: w.title for w in WINDOWS}
MAIN, DRUM_CORE, CONDUCTOR = TITLES["Form1"], TITLES["Form2"], TITLES["Form3"]

# The calculator selector's option that opens each of the other windows.
SELECTOR_OPTIONS = {w.name: w.option for w in OPENED}


def program():
    return os.environ["MAGCALC_PROGRAM"]


def start(env=None, args=(), executable=None, **kw):
    """Starts the program (or executable) in a process group of its own; it ends with the
    script."""
    kw.setdefault("stdin", subprocess.DEVNULL)
    kw.setdefault("preexec_fn", session.die_with_parent)
    return subprocess.Popen([executable or program(), *args],
                            env=dict(os.environ) if env is None else env,
                            start_new_session=True, **kw)


def stop(process, grace=10.0):
    """Ends a program started by start() and whatever it started, if it still runs."""
    session.Session.stop(process, grace)


@contextlib.contextmanager
def running(env=None, **kw):
    p = start(env, **kw)
    try:
        yield p
    finally:
        stop(p)


def xdotool(env, *args):
    """xdotool on the desktop of env, as a user's keys and clicks (its result, unchecked)."""
    return subprocess.run(["xdotool", *args], env=env, capture_output=True, text=True,
                          timeout=30)


def x_window(env, title, timeout=60.0):
    """The X window with this title, once there is one."""
    return wait_for(lambda: xdotool(env, "search", "--name", f"^{title}$").stdout.split(),
                    timeout=timeout, what=f"the X window {title}")[-1]


def kept_logs(name):
    """A new folder in the system's temporary folder for the logs a test keeps for whoever
    looks into it afterwards: never a fixed name, which another run at the same time (or a
    run of another user) would share."""
    return tempfile.mkdtemp(prefix=f"magcalc-{name}-")


class DesktopTest(unittest.TestCase):
    """A desktop test script's checks; the messages say what the user would meet."""

    maxDiff = None

    def check(self, ok, what):
        """One check, printed as it is made ("ok" or "FAIL" and what) and reported as a
        subTest of its own, so that the checks after a failed one are still made."""
        print(("ok   " if ok else "FAIL ") + what, flush=True)
        with self.subTest(what):
            self.assertTrue(ok, what)


def main():
    """Runs the __main__ module's DesktopTests; the exit code for sys.exit."""
    result = unittest.main(module="__main__", exit=False, verbosity=2, argv=sys.argv[:1]).result
    return 0 if result.wasSuccessful() else 1
