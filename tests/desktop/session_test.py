#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""session.py as the desktop tests use it: whatever a test's session starts ends with it. A
client of the session bus on the session's X display is answered by the session's own bus;
a process the command leaves behind is ended and fails the session; a session ended from
outside (SIGTERM, SIGKILL) while its command runs takes its servers with it."""

import collections
import os
import signal
import subprocess
import sys
import tempfile

import desktop
from session import marked_processes, wait_for

SESSION = os.path.join(os.path.dirname(os.path.abspath(__file__)), "session.py")

# What the command does first, in every case: it names the session's mark, so that the test
# can look for the session's processes afterwards, and says that it runs.
BEGIN = 'echo "$MAGCALC_DESKTOP_SESSION" >"$OUT/mark"; touch "$OUT/running"; '
ASK_BUS = ("gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus"
           " --method org.freedesktop.DBus.GetId >/dev/null")

# options of session.py | the command (sh) | how session.py ends (None: by itself, else the
# signal sent to it once the command runs) | its exit code (None: any but 0) | a process it
# names as left behind (a piece of its command line), or None
Case = collections.namedtuple("Case", "name options command ended_by code named")
CASES = [
    Case("a bus client on the session's X display", ["--x11"],
         BEGIN + 'echo "$DBUS_SESSION_BUS_ADDRESS" >"$OUT/bus"; ' + ASK_BUS, None, 0, None),
    Case("a bus client under the window manager and the accessibility bus",
         ["--wm", "openbox", "--atspi"], BEGIN + ASK_BUS, None, 0, None),
    Case("a daemon left behind by a command that passed", ["--x11"],
         BEGIN + "setsid -f sleep 301", None, None, "sleep 301"),
    Case("a daemon left behind by a command that failed", [],
         BEGIN + "setsid -f sleep 302; exit 3", None, 3, "sleep 302"),
    Case("the session ended by SIGTERM", ["--wm", "openbox", "--atspi"],
         BEGIN + "sleep 303", signal.SIGTERM, None, None),
    Case("the session ended by SIGKILL", ["--wm", "openbox", "--atspi"],
         BEGIN + "exec sleep 304", signal.SIGKILL, None, None),
]


class SessionTest(desktop.DesktopTest):
    def test_a_session_leaves_nothing_behind(self):
        for case in CASES:
            with self.subTest(case.name), tempfile.TemporaryDirectory() as out:
                self.run_case(case, out)

    def run_case(self, case, out):
        env = {k: v for k, v in os.environ.items() if k != "MAGCALC_DESKTOP_SESSION"}
        env["OUT"] = out
        p = subprocess.Popen([sys.executable, SESSION, *case.options, "--", "sh", "-c",
                              case.command], env=env, stdin=subprocess.DEVNULL,
                             stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        try:
            wait_for(lambda: os.path.exists(os.path.join(out, "running")) or p.poll() is not None,
                     timeout=60, what="the command to run")
            if case.ended_by is not None:
                p.send_signal(case.ended_by)
            said, _ = p.communicate(timeout=120)
        finally:
            if p.poll() is None:
                p.kill()
                p.wait()
        with open(os.path.join(out, "mark")) as f:
            mark = f.read().strip()
        what = f"{case.name} ({said.strip()[-600:]!r})"

        if case.code is None:
            self.check(p.returncode != 0, f"{what}: the session fails (exit {p.returncode})")
        else:
            self.check(p.returncode == case.code,
                       f"{what}: exit {p.returncode}, expected {case.code}")
        left_lines = [line for line in said.splitlines() if "left behind" in line]
        if case.named:
            self.check(any(case.named in line for line in left_lines),
                       f"{what}: the session names {case.named!r} as left behind")
        else:
            self.check(not left_lines, f"{what}: nothing named as left behind")
        if os.path.exists(os.path.join(out, "bus")):
            with open(os.path.join(out, "bus")) as f:
                bus = f.read().strip()
            self.check(bool(bus) and bus != os.environ.get("DBUS_SESSION_BUS_ADDRESS"),
                       f"{what}: the command has a session bus of the session's own ({bus!r})")
        # A session ended by SIGKILL has no say: its servers end as the kernel tells them.
        try:
            wait_for(lambda: not marked_processes(mark), timeout=30,
                     what="the session's processes to end")
        except TimeoutError:
            pass
        left = marked_processes(mark)
        for pid, _ in left:  # the session's own, for the next case's sake
            os.kill(pid, signal.SIGKILL)
        self.check(bool(mark) and not left,
                   f"{what}: no process of the session is left ({left})")


if __name__ == "__main__":
    sys.exit(desktop.main())
