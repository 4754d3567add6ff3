#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Real desktop pieces for a test, started and ended by the test itself.

As a command: starts what the options ask for, runs the command inside it and ends everything
again, whatever happens; the exit code is the command's.

    session.py [--x11] [--wm openbox|xfwm4] [--wayland] [--atspi]
               [--qt6ct-colors SCHEME] [--qt6ct-font FONT] [--env NAME=VALUE]... -- CMD...

As a module: `with Session(x11=True, wm="openbox", atspi=True) as s:` gives `s.env`, the
environment for a program on that desktop, and `s.run(...)` / `s.start(...)` to start one.

Every session has a session bus of its own (dbus-daemon), started first and ended last, so
that nothing the test starts asks D-Bus to start one on its own (libdbus's autolaunch on an X
display), which would outlive the test; a Session made inside another one's environment keeps
the outer session's bus. --x11 starts Xvfb on a display it picks itself; --wm a window manager
on it. --wayland starts weston's headless compositor on a private socket (and runtime folder);
Qt then uses the wayland platform. --atspi starts the accessibility bus and turns
accessibility on, so Qt programs expose their widgets to it. --qt6ct-colors (a scheme of
/usr/share/qt6ct/colors, e.g. darker) and --qt6ct-font (a QFont string, e.g. "DejaVu Serif,12")
write a qt6ct configuration into the session's own configuration folder and make qt6ct the
platform theme.

Whatever a session starts carries its mark (MAGCALC_DESKTOP_SESSION, a value of its own) in its
environment, and everything it starts gets SIGTERM when the session's process ends, however it
ends. When the session ends, a process with its mark that is still there after the servers
have gone was left behind by the test: it is ended, named, and the session fails (LeftBehind;
as a command, exit code 1 where the command's own was 0).
"""

import argparse
import contextlib
import ctypes
import os
import secrets
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SESSION_MARK = "MAGCALC_DESKTOP_SESSION"

# How long the processes of a session may take to end after its servers were told to.
END_GRACE = 10.0

# prctl(PR_SET_PDEATHSIG, ...), found before any fork: a child between fork and exec calls
# only what is loaded already.
_PR_SET_PDEATHSIG = 1
_prctl = ctypes.CDLL(None, use_errno=True).prctl


class LeftBehind(RuntimeError):
    """Processes of a session that were still there after it ended."""


def die_with_parent():
    """For Popen's preexec_fn: the child gets SIGTERM when the process that starts it ends,
    even by SIGKILL, so that a test ended from outside (a harness's timeout, a killed process
    group) leaves no server behind. SIGTERM, not SIGKILL: a server then ends what it started
    in turn (the accessibility bus's launcher its bus)."""
    parent = os.getppid()
    _prctl(_PR_SET_PDEATHSIG, signal.SIGTERM, 0, 0, 0)
    if os.getppid() != parent:  # it ended before the call
        os.kill(os.getpid(), signal.SIGTERM)


def marked_processes(mark):
    """The processes whose environment carries SESSION_MARK=mark: pid and command line."""
    entry = f"{SESSION_MARK}={mark}".encode()
    found = []
    for name in os.listdir("/proc"):
        if not name.isdigit() or int(name) == os.getpid():
            continue
        try:
            with open(f"/proc/{name}/environ", "rb") as f:
                if entry not in f.read().split(b"\0"):
                    continue
            with open(f"/proc/{name}/cmdline", "rb") as f:
                command = f.read().replace(b"\0", b" ").decode(errors="replace").strip()
        except OSError:  # ended meanwhile, or a zombie
            continue
        found.append((int(name), command))
    return found


def wait_for(condition, timeout=20.0, interval=0.05, what="condition"):
    """Polls condition() until it returns something true, which is returned."""
    end = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > end:
            raise TimeoutError(f"timed out after {timeout} s waiting for {what}")
        time.sleep(interval)


def _stop(process, grace=5.0):
    if process is None or process.poll() is not None:
        return
    with contextlib.suppress(ProcessLookupError):
        os.killpg(process.pid, signal.SIGTERM)
    try:
        process.wait(grace)
    except subprocess.TimeoutExpired:
        with contextlib.suppress(ProcessLookupError):
            os.killpg(process.pid, signal.SIGKILL)
        process.wait()


class Session:
    def __init__(self, x11=False, wm=None, wayland=False, atspi=False, env=None,
                 qt6ct_colors=None, qt6ct_font=None):
        if wm and not x11:
            x11 = True
        self.x11, self.wm, self.wayland, self.atspi = x11, wm, wayland, atspi
        self.qt6ct_colors, self.qt6ct_font = qt6ct_colors, qt6ct_font
        self.extra_env = dict(env or {})
        self.env = dict(os.environ)
        self._servers = []
        self._folders = []
        self.display = None
        self.wayland_display = None
        self.mark = f"{os.getpid()}-{secrets.token_hex(8)}"

    # Servers -----------------------------------------------------------------------------
    def _spawn(self, args, **kw):
        p = subprocess.Popen(args, env=self.env, start_new_session=True,
                             stdin=subprocess.DEVNULL, preexec_fn=die_with_parent, **kw)
        self._servers.append(p)
        return p

    def _folder(self, prefix):
        d = tempfile.mkdtemp(prefix=prefix)
        os.chmod(d, 0o700)
        self._folders.append(d)
        return d

    def _read_line(self, read_end, server, what):
        line = b""
        with os.fdopen(read_end, "rb") as f:
            while not line.endswith(b"\n"):
                chunk = f.read(1)
                if not chunk:
                    raise RuntimeError(f"{server} ended before it named its {what}"
                                       f" ({self._servers[-1].poll()})")
                line += chunk
        return line.decode().strip()

    def _start_session_bus(self):
        read_end, write_end = os.pipe()
        self._spawn(["dbus-daemon", "--session", "--nofork", f"--print-address={write_end}"],
                    pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        self.env["DBUS_SESSION_BUS_ADDRESS"] = self._read_line(read_end, "dbus-daemon",
                                                               "address")

    def _start_x11(self):
        read_end, write_end = os.pipe()
        self._spawn(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1920x1080x24",
                     "-nolisten", "tcp", "-noreset"], pass_fds=(write_end,),
                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        self.display = ":" + self._read_line(read_end, "Xvfb", "display")
        self.env["DISPLAY"] = self.display
        self.env.pop("WAYLAND_DISPLAY", None)
        self.env["QT_QPA_PLATFORM"] = "xcb"

    def _wm_running(self):
        # A window manager announces itself through _NET_SUPPORTING_WM_CHECK on the root.
        r = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=self.env,
                           capture_output=True, text=True)
        return "window id" in r.stdout

    def _start_wm(self):
        if self.wm == "openbox":
            args = ["openbox", "--sm-disable"]
        elif self.wm == "xfwm4":
            args = ["xfwm4", "--compositor=off", "--sm-client-disable"]
        else:
            raise ValueError(f"unknown window manager {self.wm!r}")
        self._spawn(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_for(self._wm_running, what=f"{self.wm} to manage the screen")

    def _start_wayland(self):
        runtime = self._folder("magcalc-wl-")
        socket = f"magcalc-{os.getpid()}"
        self.env["XDG_RUNTIME_DIR"] = runtime
        self._spawn(["weston", "--backend=headless-backend.so", "--use-pixman",
                     f"--socket={socket}", "--idle-time=0"],
                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_for(lambda: os.path.exists(os.path.join(runtime, socket)),
                 what="weston's socket")
        self.wayland_display = socket
        self.env["WAYLAND_DISPLAY"] = socket
        self.env["QT_QPA_PLATFORM"] = "wayland"
        if not self.x11:
            self.env.pop("DISPLAY", None)

    def _start_atspi(self):
        launcher = "/usr/libexec/at-spi-bus-launcher"
        self._spawn([launcher, "--launch-immediately"],
                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

        def bus_up():
            r = subprocess.run(["gdbus", "call", "--session", "--dest", "org.a11y.Bus",
                                "--object-path", "/org/a11y/bus", "--method",
                                "org.a11y.Bus.GetAddress"], env=self.env,
                               capture_output=True, text=True)
            return r.returncode == 0 and "unix:" in r.stdout
        wait_for(bus_up, what="the accessibility bus")
        subprocess.run(["gdbus", "call", "--session", "--dest", "org.a11y.Bus",
                        "--object-path", "/org/a11y/bus", "--method",
                        "org.freedesktop.DBus.Properties.Set", "org.a11y.Status",
                        "IsEnabled", "<true>"], env=self.env, check=True,
                       stdout=subprocess.DEVNULL)
        self.env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
        self.env["QT_ACCESSIBILITY"] = "1"
        self.env["NO_AT_BRIDGE"] = "0"

    def _write_qt6ct(self):
        folder = os.path.join(self.env["XDG_CONFIG_HOME"], "qt6ct")
        os.makedirs(folder, exist_ok=True)
        lines = ["[Appearance]", "style=Fusion", "standard_dialogs=default"]
        if self.qt6ct_colors:
            scheme = f"/usr/share/qt6ct/colors/{self.qt6ct_colors}.conf"
            if not os.path.exists(scheme):
                raise RuntimeError(f"no qt6ct colour scheme {scheme}")
            lines += ["custom_palette=true", f"color_scheme_path={scheme}"]
        else:
            lines += ["custom_palette=false"]
        if self.qt6ct_font:
            # QSettings writes a QFont string with commas in quotes.
            lines += ["", "[Fonts]", f'general="{self.qt6ct_font}"', f'fixed="{self.qt6ct_font}"']
        with open(os.path.join(folder, "qt6ct.conf"), "w") as f:
            f.write("\n".join(lines) + "\n")
        self.env["QT_QPA_PLATFORMTHEME"] = "qt6ct"

    def __enter__(self):
        try:
            # The bus of a session this one runs in stays the bus; any other (the user's own
            # desktop's, or none) is not the test's.
            nested = os.environ.get(SESSION_MARK) and self.env.get("DBUS_SESSION_BUS_ADDRESS")
            self.env[SESSION_MARK] = self.mark
            if not nested:
                self._start_session_bus()
            # Settings of the user's desktop must not leak into the test.
            for name in ("QT_QPA_PLATFORMTHEME", "QT_STYLE_OVERRIDE", "GTK_THEME",
                         "QT_SCALE_FACTOR", "QT_FONT_DPI"):
                self.env.pop(name, None)
            self.env["XDG_CONFIG_HOME"] = self._folder("magcalc-config-")
            if self.qt6ct_colors or self.qt6ct_font:
                self._write_qt6ct()
            if self.x11:
                self._start_x11()
            if self.wayland:
                self._start_wayland()
            # The accessibility bus before the window manager: xfwm4 asks for the bus as it
            # starts, which has D-Bus start a second one while ours comes up, and a client of
            # either may then never be answered.
            if self.atspi:
                self._start_atspi()
            if self.wm:
                self._start_wm()
            self.env.update(self.extra_env)
        except BaseException:
            self.__exit__(*sys.exc_info())
            raise
        return self

    def __exit__(self, exc_type, *exc):
        for p in reversed(self._servers):
            _stop(p)
        self._servers.clear()
        for d in self._folders:
            shutil.rmtree(d, ignore_errors=True)
        self._folders.clear()
        left = self._end_left_behind()
        if left and exc_type is None:
            raise LeftBehind("left behind by the test: "
                             + "; ".join(f"{pid} {command}" for pid, command in left))
        return False

    def _end_left_behind(self):
        """The session's processes that outlived it (given END_GRACE to end), each ended."""
        end = time.monotonic() + END_GRACE
        while (left := marked_processes(self.mark)) and time.monotonic() < end:
            time.sleep(0.1)
        for pid, command in left:
            print(f"session: left behind by the test, now ended: {pid} {command}",
                  file=sys.stderr, flush=True)
            with contextlib.suppress(ProcessLookupError):
                os.kill(pid, signal.SIGKILL)
        return left

    # Programs ----------------------------------------------------------------------------
    def start(self, args, env=None, **kw):
        """Starts a program on this desktop; the caller ends it (or stop() does)."""
        e = dict(self.env)
        e.update(env or {})
        return subprocess.Popen(args, env=e, start_new_session=True, preexec_fn=die_with_parent,
                                **kw)

    def run(self, args, env=None, timeout=600, **kw):
        p = self.start(args, env=env, **kw)
        try:
            return p.wait(timeout)
        finally:
            _stop(p)

    stop = staticmethod(_stop)


def _end_on_signal(number, frame):
    # Ended from outside (SIGTERM, SIGHUP, Ctrl+C): the with-block still ends the command and
    # the servers.
    raise SystemExit(128 + number)


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--x11", action="store_true")
    parser.add_argument("--wm", choices=["openbox", "xfwm4"])
    parser.add_argument("--wayland", action="store_true")
    parser.add_argument("--atspi", action="store_true")
    parser.add_argument("--qt6ct-colors", metavar="SCHEME")
    parser.add_argument("--qt6ct-font", metavar="FONT")
    parser.add_argument("--env", action="append", default=[], metavar="NAME=VALUE")
    parser.add_argument("command", nargs=argparse.REMAINDER)
    args = parser.parse_args(argv)
    command = args.command[1:] if args.command[:1] == ["--"] else args.command
    if not command:
        parser.error("no command")
    for number in (signal.SIGTERM, signal.SIGHUP, signal.SIGINT):
        signal.signal(number, _end_on_signal)
    extra = dict(item.split("=", 1) for item in args.env)
    code = 1
    try:
        with Session(x11=args.x11, wm=args.wm, wayland=args.wayland, atspi=args.atspi,
                     env=extra, qt6ct_colors=args.qt6ct_colors,
                     qt6ct_font=args.qt6ct_font) as s:
            code = s.run(command)
    except LeftBehind as e:
        print(f"session: {e}", file=sys.stderr, flush=True)
        return code or 1
    return code


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
