#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Real desktop pieces for a test, started and ended by the test itself.

As a command: starts what the options ask for, runs the command inside it and ends everything
again, whatever happens; the exit code is the command's.

    session.py [--x11] [--wm openbox|xfwm4] [--wayland] [--atspi]
               [--qt6ct-colors SCHEME] [--qt6ct-font FONT] [--env NAME=VALUE]... -- CMD...

As a module: `with Session(x11=True, wm="openbox", atspi=True) as s:` gives `s.env`, the
environment for a program on that desktop, and `s.run(...)` / `s.start(...)` to start one.

--x11 starts Xvfb on a display it picks itself; --wm a window manager on it. --wayland starts
weston's headless compositor on a private socket (and runtime folder); Qt then uses the wayland
platform. --atspi starts the accessibility bus and turns accessibility on, so Qt programs expose
their widgets to it. --qt6ct-colors (a scheme of /usr/share/qt6ct/colors, e.g. darker) and
--qt6ct-font (a QFont string, e.g. "DejaVu Serif,12") write a qt6ct configuration into the
session's own configuration folder and make qt6ct the platform theme. xfwm4 and the
accessibility bus need a session bus: the whole session then
runs inside dbus-run-session, which this module starts by running itself again under it.
"""

import argparse
import contextlib
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

DBUS_MARK = "MAGCALC_DESKTOP_SESSION_BUS"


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

    # Servers -----------------------------------------------------------------------------
    def _spawn(self, args, **kw):
        p = subprocess.Popen(args, env=self.env, start_new_session=True,
                             stdin=subprocess.DEVNULL, **kw)
        self._servers.append(p)
        return p

    def _folder(self, prefix):
        d = tempfile.mkdtemp(prefix=prefix)
        os.chmod(d, 0o700)
        self._folders.append(d)
        return d

    def _start_x11(self):
        read_end, write_end = os.pipe()
        p = self._spawn(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1920x1080x24",
                         "-nolisten", "tcp", "-noreset"], pass_fds=(write_end,),
                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        number = b""
        with os.fdopen(read_end, "rb") as f:
            while not number.endswith(b"\n"):
                chunk = f.read(1)
                if not chunk:
                    raise RuntimeError(f"Xvfb ended before it named its display ({p.poll()})")
                number += chunk
        self.display = ":" + number.decode().strip()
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
                if not os.environ.get("DBUS_SESSION_BUS_ADDRESS"):
                    raise RuntimeError("the accessibility bus needs a session bus")
                self._start_atspi()
            if self.wm:
                self._start_wm()
            self.env.update(self.extra_env)
        except BaseException:
            self.__exit__(None, None, None)
            raise
        return self

    def __exit__(self, *exc):
        for p in reversed(self._servers):
            _stop(p)
        self._servers.clear()
        for d in self._folders:
            shutil.rmtree(d, ignore_errors=True)
        self._folders.clear()
        return False

    # Programs ----------------------------------------------------------------------------
    def start(self, args, env=None, **kw):
        """Starts a program on this desktop; the caller ends it (or stop() does)."""
        e = dict(self.env)
        e.update(env or {})
        return subprocess.Popen(args, env=e, start_new_session=True, **kw)

    def run(self, args, env=None, timeout=600, **kw):
        p = self.start(args, env=env, **kw)
        try:
            return p.wait(timeout)
        finally:
            _stop(p)

    stop = staticmethod(_stop)


def needs_session_bus(wm, atspi):
    return atspi or wm == "xfwm4"


def ensure_session_bus(argv, wm, atspi):
    """Runs this script again inside its own session bus when the session needs one."""
    if needs_session_bus(wm, atspi) and os.environ.get(DBUS_MARK) != "1":
        env = dict(os.environ)
        env[DBUS_MARK] = "1"
        os.execvpe("dbus-run-session", ["dbus-run-session", "--", sys.executable] + argv, env)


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
    ensure_session_bus([os.path.abspath(__file__)] + argv, args.wm, args.atspi)
    extra = dict(item.split("=", 1) for item in args.env)
    with Session(x11=args.x11, wm=args.wm, wayland=args.wayland, atspi=args.atspi,
                 env=extra, qt6ct_colors=args.qt6ct_colors, qt6ct_font=args.qt6ct_font) as s:
        return s.run(command)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
