#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The windows' title bars, size and focus on a real Wayland compositor.

    wayland_windows_test.py weston|mutter|kwin     (inside session.py --x11 --atspi; the
                                                    compositor runs nested in that X server)

Starts the compositor on a private socket and the program on it (its protocol logged with
WAYLAND_DEBUG=client), then, as a user would:
  * reads the buttons of each window over the accessibility bus: where the compositor leaves the
    decoration to its clients (weston, mutter) the program's own bar with one close button 关闭,
    and no minimise or maximise anywhere; where it decorates (KWin) the compositor's bar;
  * weston: finds the active window's bar on a screenshot of the compositor's output, where Qt's
    own title bar would be, and double-clicks it with the X server's pointer (a maximise
    attempt); KWin: asks the compositor itself to maximise the window (a KWin script);
    the program keeps running and the window keeps its size;
  * KWin: minimises the drum-core window, chooses its option again with the pointer: it comes
    back, active, with every core of the machine busy (stress-ng);
  * the drum-core window's closing question, answered 否 by a held click and by Tab and Space,
    with the conductor window opened before the drum-core window and after it: the main window
    is the active one (where the compositor has xdg-activation: mutter and KWin);
  * closes the main window with its close button (KWin: through the compositor) and expects
    exit code 0; the protocol log shows no maximise request and fixed sizes.
"""
import os
import re
import shutil
import subprocess
import sys
import time

from session import Session, die_with_parent, wait_for
import atspi_tree as at
from atspi_tree import Atspi
import desktop
from desktop import MAIN, CONDUCTOR, DRUM_CORE as DRUM, SELECTOR_OPTIONS

PROGRAM = desktop.program()
QUESTION = "Ostrell让天下没有难做的工程！"
CLOSE = "关闭"
NOT_OFFERED = re.compile(r"最大化|最小化|还原|maxim|minim|restore", re.I)


def start_compositor(s, which, folder):
    socket = f"magcalc-{which}-{os.getpid()}"
    env = dict(s.env, XDG_RUNTIME_DIR=s.env["XDG_RUNTIME_DIR"])
    env.pop("WAYLAND_DISPLAY", None)
    env.pop("QT_QPA_PLATFORM", None)
    log = open(os.path.join(folder, f"{which}.log"), "w")
    if which == "weston":
        args = ["weston", "--backend=x11-backend.so", "--use-pixman", f"--socket={socket}",
                "--width=1024", "--height=768", "--idle-time=0"]
    elif which == "mutter":
        env["MUTTER_DEBUG_DUMMY_MODE_SPECS"] = "1024x768"
        args = ["mutter", "--nested", "--wayland", "--no-x11", f"--wayland-display={socket}"]
    else:
        # Debian's kwin_wayland carries a file capability that root cannot exec without the
        # privilege; a plain copy runs (it must keep its name: its platform plugin checks it).
        # Nested in the X server, so that the X server's pointer is real input to it; drawn
        # with QPainter (no GL needed).
        copy = os.path.join(folder, "kwin_wayland")
        shutil.copy(shutil.which("kwin_wayland"), copy)
        env["KWIN_COMPOSE"] = "Q"
        args = [copy, "--x11-display", env["DISPLAY"], "--no-lockscreen", "--socket", socket,
                "--width", "1024", "--height", "768"]
    p = subprocess.Popen(args, env=env, stdout=log, stderr=subprocess.STDOUT,
                         stdin=subprocess.DEVNULL, start_new_session=True,
                         preexec_fn=die_with_parent)
    s._servers.append(p)
    wait_for(lambda: os.path.exists(os.path.join(env["XDG_RUNTIME_DIR"], socket)) or p.poll(),
             timeout=30, what=f"{which}'s socket")
    if p.poll() is not None:
        raise RuntimeError(f"{which} ended with code {p.returncode}")
    return socket


def window(app, title):
    return next((w for w in at.top_levels(app) if at.name(w) == title), None)


# The push-button role is named "push button" by Debian 12's libatspi, "button" by Debian 13's.
BUTTON = ("push button", "button")


def buttons(win):
    return [at.name(a) for a in at.descendants(win) if at.role(a) in BUTTON]


def press(acc, opens_modal=False):
    try:
        Atspi.Action.do_action(acc, 0)
    except at.GLib.Error:
        # A press that opens a modal question answers only once the question is gone.
        if not opens_modal:
            raise


def find(win, role_name, name):
    roles = BUTTON if role_name in BUTTON else (role_name,)
    return next((a for a in at.descendants(win)
                 if at.role(a) in roles and at.name(a) == name), None)


def size(win):
    e = win.get_extents(Atspi.CoordType.WINDOW)
    return (e.width, e.height)


def active(win):
    return win.get_state_set().contains(Atspi.StateType.ACTIVE)


class Kwin:
    """Compositor-side actions through KWin's scripting interface."""

    def __init__(self, env, folder):
        self.env, self.folder, self.n = env, folder, 0

    def run(self, body):
        self.n += 1
        path = os.path.join(self.folder, f"step{self.n}.js")
        with open(path, "w") as f:
            # KWin 5 lists clients, KWin 6 windows.
            f.write("const cs = workspace.windowList ? workspace.windowList()"
                    " : workspace.clientList();\n"
                    "for (let i = 0; i < cs.length; ++i) { const c = cs[i];\n" + body + "\n}\n")
        out = subprocess.run(["gdbus", "call", "--session", "--dest", "org.kde.KWin",
                              "--object-path", "/Scripting", "--method",
                              "org.kde.kwin.Scripting.loadScript", path, f"magcalc{self.n}"],
                             env=self.env, capture_output=True, text=True, check=True).stdout
        number = re.search(r"(-?\d+)", out).group(1)
        for obj in (f"/Scripting/Script{number}", f"/{number}"):
            r = subprocess.run(["gdbus", "call", "--session", "--dest", "org.kde.KWin",
                                "--object-path", obj, "--method", "org.kde.kwin.Script.run"],
                               env=self.env, capture_output=True, text=True)
            if r.returncode == 0:
                return
        raise RuntimeError(f"KWin did not run its script: {r.stderr}")

    def on(self, caption, action):
        self.run(f'if (c.caption.indexOf("{caption}") >= 0) {{ {action} }}')

    def said(self, key):
        """The last value the scripts printed as KEY=value."""
        time.sleep(0.5)
        text = open(os.path.join(self.folder, "kwin.log"), errors="replace").read()
        values = re.findall(rf"{key}=(\S+)", text)
        return values[-1] if values else None

    def client_origin(self, caption, client):
        # The frame less its borders (as wide left, right and below) and its title bar.
        g = "c.frameGeometry"
        self.on(caption, f'print("FRAME=" + {g}.x + "," + {g}.y + "," + {g}.width + "," + {g}.height);')
        x, y, w, h = (int(float(v)) for v in self.said("FRAME").split(","))
        print(f"note {caption}: KWin's frame {x},{y} {w}x{h}, client {client}")
        border = (w - client[0]) // 2
        return x + border, y + h - border - client[1]

    def click(self, caption, win, acc, hold=False):
        """A real click (the X server's pointer) in the middle of acc in window win; held a
        moment, as a hand holds it, with hold."""
        ox, oy = self.client_origin(caption, size(win))
        e = acc.get_extents(Atspi.CoordType.WINDOW)
        xdo(self.env, "mousemove", str(ox + e.x + e.width // 2), str(oy + e.y + e.height // 2))
        time.sleep(0.2)
        if hold:
            xdo(self.env, "mousedown", "1")
            time.sleep(0.15)
            xdo(self.env, "mouseup", "1")
        else:
            xdo(self.env, "click", "1")

    def minimised(self, caption):
        self.on(caption, 'print("MINIMISED=" + c.minimized);')
        return self.said("MINIMISED")


class Screen:
    """A picture of the X server's screen (the nested compositor's output in it)."""

    def __init__(self, env, folder):
        shot = os.path.join(folder, "screen.ppm")
        subprocess.run(["import", "-window", "root", "-depth", "8", shot], env=env, check=True)
        if os.environ.get("MAGCALC_KEEP_SHOT"):
            shutil.copy(shot, os.environ["MAGCALC_KEEP_SHOT"])
        with open(shot, "rb") as f:
            header = f.read().split(b"\n", 3)
        self.width, self.height = map(int, header[1].split())
        self.pixels = header[3]

    def pixel(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.pixels[i:i + 3])

    def widest_run(self, colour):
        """(x, y, width) of the widest horizontal run of colour."""
        best = None
        for y in range(0, self.height, 2):
            x = 0
            while x < self.width:
                if self.pixel(x, y) == colour:
                    start = x
                    while x < self.width and self.pixel(x, y) == colour:
                        x += 1
                    if best is None or x - start > best[2]:
                        best = (start, y, x - start)
                x += 1
        return best


def xdo(env, *args):
    subprocess.run(["xdotool", *args], env=env, check=True)


HIGHLIGHT = (0x30, 0x8c, 0xc6)


def bar_click(env, folder, win, acc, hold=False):
    """A real click in the middle of acc, in win, the active window: a frameless window whose
    bar (a run of the highlight as wide as the window, once the compositor's animations of
    other windows are over) is its top-left corner."""
    # The pointer away first: a compositor may draw it into its output.
    xdo(env, "mousemove", "1000", "740")

    def bar_seen():
        run = Screen(env, folder).widest_run(HIGHLIGHT)
        return run if run and abs(run[2] - size(win)[0]) <= 2 else None
    bar = wait_for(bar_seen, timeout=20, what="the active window's bar")
    e = acc.get_extents(Atspi.CoordType.WINDOW)
    xdo(env, "mousemove", str(bar[0] + e.x + e.width // 2), str(bar[1] + e.y + e.height // 2))
    time.sleep(0.2)
    if hold:
        # As a hand clicks: the button held a moment, so that the press reaches the program
        # before the release does (xdotool's click sends both at once).
        xdo(env, "mousedown", "1")
        time.sleep(0.15)
        xdo(env, "mouseup", "1")
    else:
        xdo(env, "click", "1")


class EveryCoreBusy:
    """stress-ng on every core while the block runs: a machine busy with builds."""

    def __enter__(self):
        self.p = subprocess.Popen(["stress-ng", "--cpu", "0", "--cpu-method", "matrixprod",
                                   "--timeout", "120s", "--quiet"],
                                  stdin=subprocess.DEVNULL, start_new_session=True,
                                  preexec_fn=die_with_parent)
        time.sleep(1.0)
        return self

    def __exit__(self, *exc):
        Session.stop(self.p)


def eventually(condition, timeout=30.0):
    """Whether condition() comes true within timeout seconds (polled, as slowly as KWin's
    scripts answer)."""
    try:
        return bool(wait_for(condition, timeout=timeout, interval=0.2))
    except TimeoutError:
        return False


def minimise_comes_back(kwin, main_win, option, check):
    """KWin minimises the drum-core window; chosen again with the pointer (another option
    first), it comes back, active: with every core busy, waited for as long as it takes."""
    with EveryCoreBusy():
        kwin.on(DRUM, "c.minimized = true;")
        check(eventually(lambda: kwin.minimised(DRUM) == "true"),
              "KWin minimised the drum-core window (every core busy)")
        kwin.click(MAIN, main_win, find(main_win, "radio button", "气隙"))
        kwin.click(MAIN, main_win, option)
        check(eventually(lambda: kwin.minimised(DRUM) == "false"),
              "a minimised drum-core window comes back when its option is chosen again "
              "(every core busy)")

        def drum_active():
            kwin.on(DRUM, 'print("ACTIVE=" + c.active);')
            return kwin.said("ACTIVE") == "true"
        check(eventually(drum_active), "and it is the active window")


def check_windows(t, which):
    faults = []

    def check(ok, what):
        t.check(ok, what)
        if not ok:
            faults.append(what)

    folder = desktop.kept_logs("wlwin")
    # The X server and the accessibility bus are the outer session's (session.py --x11 --atspi;
    # the bus is named after the display, so parallel sessions keep theirs apart).
    if not os.environ.get("DISPLAY"):
        t.fail("not inside an X session")
    with Session() as s:
        s.env["XDG_RUNTIME_DIR"] = s._folder("magcalc-wl-")
        socket = start_compositor(s, which, folder)
        env = {"WAYLAND_DISPLAY": socket, "QT_QPA_PLATFORM": "wayland",
               "WAYLAND_DEBUG": "client", "QTWEBENGINE_DISABLE_SANDBOX": "1"}
        log_path = os.path.join(folder, "protocol.log")
        log = open(log_path, "w")
        program_env = dict(s.env, **env)
        program_env.pop("DISPLAY", None)
        p = subprocess.Popen([PROGRAM], env=program_env, stdout=log, stderr=subprocess.STDOUT,
                             start_new_session=True, preexec_fn=die_with_parent)
        try:
            own_bars = which != "kwin"
            app = at.application(p.pid)
            main_win = wait_for(lambda: window(app, MAIN), what="the main window")
            kwin = Kwin(s.env, folder) if which == "kwin" else None

            def check_buttons(win, title):
                names = buttons(win)
                check(not [n for n in names if NOT_OFFERED.search(n)],
                      f"{title}: no minimise or maximise button ({names})")
                check(names.count(CLOSE) == (1 if own_bars else 0),
                      f"{title}: {'one' if own_bars else 'no'} close button of its own")

            if kwin:
                log.flush()
                answer = re.findall(r"zxdg_toplevel_decoration_v1[@#]\d+\.configure\((\d)\)",
                                    open(log_path, errors="replace").read())
                # The program asks on a connection of its own before any window is shown: the
                # first answer is KWin's to it. A KWin without a decoration plugin (Debian 13's
                # without Breeze) offers xdg-decoration but answers "client side" (1): then
                # the windows carry the program's own bar there too.
                check(bool(answer), "KWin answers the program's question about decorations")
                if answer and answer[0] == "1":
                    own_bars = True
                print(f"note KWin answers {'client' if own_bars else 'server'} side")
            check_buttons(main_win, MAIN)
            start_size = size(main_win)

            # A maximise attempt.
            if own_bars:
                # The active bar is in the palette's highlight, Fusion's #308cc6.
                highlight = HIGHLIGHT
                shot = [None]

                def bar_seen():
                    shot[0] = Screen(s.env, folder)
                    return shot[0].widest_run(highlight)
                bar = wait_for(bar_seen, timeout=20, what="the active window's bar on the screen")
                check(abs(bar[2] - start_size[0]) <= 2,
                      f"the program's bar is where a title bar would be, as wide as the window ({bar})")
                # Where a title bar's minimise and maximise buttons would be (left of the close
                # button, across the bar's middle): nothing but the bar's ground.
                middle = bar[1] + 12
                right = bar[0] + bar[2]
                region = [shot[0].pixel(x, middle) for x in range(right - 3 * 26, right - 26)]
                check(all(c == highlight for c in region),
                      "the bar shows no buttons but the close button "
                      f"({sum(c != highlight for c in region)} other pixels left of it)")
                close_spot = [shot[0].pixel(x, middle) for x in range(right - 24, right - 2)]
                check(any(c != highlight for c in close_spot), "the close button is drawn")
                x, y = bar[0] + 40, bar[1] + 2
                # weston's X11 output needs the pointer to enter its window once.
                xdo(s.env, "mousemove", "1", "1")
                xdo(s.env, "mousemove", str(x), str(y))
                time.sleep(0.3)
                xdo(s.env, "click", "--repeat", "2", "--delay", "80", "1")
            else:
                kwin.on(MAIN, "c.setMaximize(true, true);")
            time.sleep(1.5)
            check(p.poll() is None, "a maximise attempt leaves the program running")
            check(size(main_win) == start_size,
                  f"a maximise attempt leaves the main window's size ({size(main_win)} vs {start_size})")

            # The closing question answered 否 with the other two windows opened in both orders
            # (the conductor window first: the one a compositor would choose itself when the
            # drum-core window goes; the drum-core window first: the one Qt would choose), by a
            # held click and by the keys (Tab to 否, Space).
            rounds = [(first, answer) for first in ("Form3", "Form2")
                      for answer in ("click", "keys")]
            for n, (first, answer) in enumerate(rounds):
                what = (f"{'conductor' if first == 'Form3' else 'drum-core'} window first, "
                        f"否 by {'a held click' if answer == 'click' else 'Tab and Space'}")
                opened = {}
                for form in (first, "Form2" if first == "Form3" else "Form3"):
                    option = wait_for(lambda: find(main_win, "radio button",
                                                   SELECTOR_OPTIONS[form]), what="the option")
                    press(option)
                    title = DRUM if form == "Form2" else CONDUCTOR
                    opened[form] = (option, wait_for(lambda: window(app, title),
                                                     what=f"the window {title}"))
                    time.sleep(0.5)
                option, drum = opened["Form2"]
                if n == 0:
                    check_buttons(drum, DRUM)
                if n == 0 and kwin and not own_bars:
                    minimise_comes_back(kwin, main_win, option, check)

                # The closing question.
                if own_bars:
                    press(find(drum, "push button", CLOSE), opens_modal=True)
                else:
                    kwin.on(DRUM, "c.closeWindow();")
                question = wait_for(lambda: window(app, QUESTION), what="the closing question")
                if n == 0:
                    check_buttons(question, "the closing question")
                no = wait_for(lambda: next((a for a in at.descendants(question)
                                            if at.role(a) in BUTTON
                                            and at.name(a).startswith("否")), None),
                              what="the question's 否")
                if answer == "keys":
                    # The question opens with the focus on 是, its default.
                    wait_for(lambda: active(question), what="the question active")
                    time.sleep(0.3)
                    xdo(s.env, "key", "Tab")
                    wait_for(lambda: no.get_state_set().contains(Atspi.StateType.FOCUSED),
                             what="否 focused")
                    xdo(s.env, "key", "space")
                elif kwin:
                    kwin.click(QUESTION, question, no, hold=True)
                else:
                    # A real click: mutter grants an activation only for the serial of a press.
                    time.sleep(0.5)
                    bar_click(s.env, folder, question, no, hold=True)
                wait_for(lambda: window(app, QUESTION) is None, what="the question to go")
                wait_for(lambda: window(app, DRUM) is None, what="the drum-core window to go")
                if which == "weston":
                    # weston 10 has no xdg-activation: it chooses the next window itself.
                    time.sleep(1.0)
                    print(f"note {what}: after 否 the main window is "
                          f"{'' if active(main_win) else 'not '}active")
                else:
                    try:
                        wait_for(lambda: active(main_win), timeout=5,
                                 what="the main window active")
                    except TimeoutError:
                        pass
                    # Qt may hand the focus on a moment later: the main window must keep it.
                    time.sleep(1.0)
                    check(active(main_win), f"{what}: after 否 the main window is the active one")
                    if kwin:
                        kwin.on(MAIN, 'print("ACTIVE=" + c.active);')
                        check(kwin.said("ACTIVE") == "true",
                              f"{what}: after 否 KWin counts the main window active")
                # The conductor window closed for the next round, the main window active.
                conductor = window(app, CONDUCTOR)
                if own_bars:
                    press(find(conductor, "push button", CLOSE))
                else:
                    kwin.on(CONDUCTOR, "c.closeWindow();")
                wait_for(lambda: window(app, CONDUCTOR) is None, what="the conductor window to go")
                time.sleep(0.5)
                if not active(main_win):
                    if own_bars:
                        # A click on the main window's caption, the only window left, gives it
                        # the focus (the pointer enters it afresh: weston's output needs that).
                        xdo(s.env, "mousemove", "1", "1")
                        xdo(s.env, "mousemove", str(bar[0] + 40), str(bar[1] + 12))
                        time.sleep(0.2)
                        xdo(s.env, "click", "1")
                    else:
                        kwin.on(MAIN, "if (workspace.activeWindow !== undefined)"
                                      " workspace.activeWindow = c;"
                                      " else workspace.activeClient = c;")
                    wait_for(lambda: active(main_win), what="the main window active again")

            # Closing the main window ends the program with code 0.
            if own_bars:
                bar_click(s.env, folder, main_win, find(main_win, "push button", CLOSE))
            else:
                kwin.on(MAIN, "c.closeWindow();")
            code = p.wait(30)
            check(code == 0, f"closing the main window: exit code {code}")
        finally:
            s.stop(p)
            log.close()
    protocol = open(log_path, errors="replace").read()
    check("set_maximized" not in protocol, "the program never asks for a maximised window")
    # A window's last minimum and maximum; a protocol object's number is used again for a later
    # window, so each is counted from its window's xdg_toplevel on.
    made, mins, maxs = {}, {}, {}
    for line in protocol.splitlines():
        m = re.search(r"get_toplevel\(new id xdg_toplevel[@#](\d+)\)", line)
        if m:
            made[m.group(1)] = made.get(m.group(1), 0) + 1
            continue
        m = re.search(r"xdg_toplevel[@#](\d+)\.set_(min|max)_size\((\d+), (\d+)\)", line)
        if m:
            limits = mins if m.group(2) == "min" else maxs
            limits[(m.group(1), made.get(m.group(1), 0))] = (m.group(3), m.group(4))
    check(mins and all(maxs.get(window) == size for window, size in mins.items()),
          "every window is of fixed size (its minimum its maximum)")
    # Where the compositor offers decorations the program's question asks once; Qt asks for
    # each window that keeps the compositor's bar.
    asked = protocol.count(".get_toplevel_decoration(") - (1 if which == "kwin" else 0)
    check((asked > 0) == (not own_bars),
          f"the compositor's decoration is asked for only where it makes it ({asked} windows)")
    check("error" not in "\n".join(l for l in protocol.splitlines() if "wl_display" in l),
          "no protocol error")
    if faults:
        # What the program asked of the compositor for its windows' activation.
        for line in protocol.splitlines():
            if "activat" in line and "global" not in line or "pointer" in line and ".button(" in line:
                print("log  " + line.strip())
        print(f"wayland_windows_test {which}: {len(faults)} faults; logs in {folder}")
        return
    shutil.rmtree(folder, ignore_errors=True)


class WaylandWindows(desktop.DesktopTest):
    # The compositor, from the command line.
    which = None

    def test_title_bars_size_and_focus(self):
        check_windows(self, self.which)


if __name__ == "__main__":
    WaylandWindows.which = sys.argv[1]
    sys.exit(desktop.main())
