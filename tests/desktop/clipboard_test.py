#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The main window's values, copied with Ctrl+Shift+C and then with the last entry of a field's
context menu on a real X11 desktop, as another program pastes them: the clipboard offers UTF-8
text (tab-separated lines) and text/html (a table captioned with the window's title).

Runs inside session.py (--x11 --wm openbox); the program is MAGCALC_PROGRAM. The keys are real
X key and button events (xdotool) into the focused window, the menu is the one the platform
opens on a right click, and the clipboard is read by a client of its own, as a spreadsheet
would.
"""

import os
import subprocess
import sys
import time

from Xlib import X, Xatom, display

from session import wait_for

TITLE = "变压器漏感估算"
LEAKAGE = "1.E型变压器漏感估算"

# The leakage frame as the window opens, with the turns typed over; the air-gap frame is
# hidden and left out. The banner's name is read as whatever it is (not empty).
EXPECTED_ROWS = [
    ("", None, "TEX"),
    (LEAKAGE, "初级绕组匝数(Ts)", "120"),
    (LEAKAGE, "绕组平均匝长(cm)", "4.36"),
    (LEAKAGE, "初次级绕组绝缘总层数(L)", "6"),
    (LEAKAGE, "绕组绝缘胶纸厚度(cm)", "0.005"),
    (LEAKAGE, "初次级绕组绝缘总厚度(cm)", "0.0025"),
    (LEAKAGE, "绕组总厚度(cm)", "0.25"),
    (LEAKAGE, "绕组绕线宽度(cm)", "1.25"),
    (LEAKAGE, "漏感Ls(uH)", ""),
]


# The middle of the turns field N1 in the window's client area, pixels: the leakage frame at
# (0, 1200) twips, the field at (2400, 480) in it, 1095 x 285 twips; 15 twips a pixel.
N1_CENTRE = ((2400 + 1095 // 2) // 15, (1200 + 480 + 285 // 2) // 15)


def xdotool(env, *args):
    r = subprocess.run(["xdotool", *args], env=env, capture_output=True, text=True)
    if r.returncode != 0:
        raise RuntimeError(f"xdotool {' '.join(args)}: {r.stderr.strip()} ({r.returncode})")
    return r.stdout


def read_selection(d, window, target):
    """The CLIPBOARD's content converted to target, as bytes (None when it is refused)."""
    selection = d.intern_atom("CLIPBOARD")
    prop = d.intern_atom("MAGCALC_PASTE")
    atom = d.intern_atom(target)
    window.convert_selection(selection, atom, prop, X.CurrentTime)
    d.flush()
    end = time.monotonic() + 10
    while time.monotonic() < end:
        while d.pending_events():
            e = d.next_event()
            if e.type == X.SelectionNotify and e.selection == selection:
                if e.property == X.NONE:
                    return None
                reply = window.get_full_property(prop, X.AnyPropertyType)
                window.delete_property(prop)
                if reply is None:
                    return None
                if reply.format == 32:
                    return list(reply.value)
                return bytes(reply.value)
        time.sleep(0.02)
    raise TimeoutError(f"no answer for {target}")

def check_clipboard(env, turns):
    """The failures of the clipboard's table against the expected one with N1 = turns."""
    failures = []
    expected = [(g, n, turns if n == "初级绕组匝数(Ts)" else v) for g, n, v in EXPECTED_ROWS]
    d = display.Display(env["DISPLAY"])
    try:
        reader = d.screen().root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)

        def owned():
            return d.get_selection_owner(d.intern_atom("CLIPBOARD")) != X.NONE
        wait_for(owned, what="the program to own the clipboard")

        targets = read_selection(d, reader, "TARGETS") or []
        names = {d.get_atom_name(a) for a in targets}
        for wanted in ("UTF8_STRING", "text/plain", "text/html"):
            if wanted not in names:
                failures.append(f"clipboard does not offer {wanted}: {sorted(names)}")

        text = (read_selection(d, reader, "UTF8_STRING") or b"").decode("utf-8")
        plain = (read_selection(d, reader, "text/plain") or b"").decode("utf-8")
        if plain != text:
            failures.append(f"text/plain {plain!r} differs from UTF8_STRING {text!r}")
        lines = text.split("\n")
        if lines[-1:] != [""]:
            failures.append(f"text does not end in a line feed: {text!r}")
        rows = [line.split("\t") for line in lines[:-1]]
        if rows[:1] != [["分组", "名称", "数值"]]:
            failures.append(f"header: {rows[:1]}")
        body = rows[1:]
        if len(body) != len(expected):
            failures.append(f"{len(body)} rows, expected {len(expected)}: {text!r}")
        for got, (group, name, value) in zip(body, expected):
            if len(got) != 3 or got[0] != group or got[2] != value or \
                    (name is not None and got[1] != name) or not got[1]:
                failures.append(f"row {got} expected {[group, name, value]}")

        html_bytes = read_selection(d, reader, "text/html") or b""
        html = html_bytes.decode("utf-16" if html_bytes[:2] in (b"\xff\xfe", b"\xfe\xff")
                                 else "utf-8")
        for part in (f"<caption>{TITLE}</caption>",
                     "<tr><th>分组</th><th>名称</th><th>数值</th></tr>",
                     f"<tr><td>{LEAKAGE}</td><td>初级绕组匝数(Ts)</td><td>{turns}</td></tr>",
                     f"<tr><td>{LEAKAGE}</td><td>漏感Ls(uH)</td><td></td></tr>"):
            if part not in html:
                failures.append(f"html lacks {part}: {html!r}")
        if "磁心截面积Ae" in html or "磁心截面积Ae" in text:
            failures.append("the hidden air-gap frame was copied")
    finally:
        d.close()
    return failures


def main():
    program = os.environ["MAGCALC_PROGRAM"]
    env = dict(os.environ)
    p = subprocess.Popen([program], env=env, start_new_session=True,
                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    failures = []
    try:
        def main_window():
            r = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", TITLE],
                               env=env, capture_output=True, text=True)
            ids = r.stdout.split()
            return ids[0] if ids else None
        wid = wait_for(main_window, timeout=60, what="the main window")
        xdotool(env, "windowactivate", "--sync", wid)
        wait_for(lambda: xdotool(env, "getactivewindow").strip() == wid,
                 what="the main window to be active")
        time.sleep(0.5)
        # The turns field has the focus, its text selected: typing replaces it.
        xdotool(env, "type", "--delay", "50", "120")
        xdotool(env, "key", "--clearmodifiers", "ctrl+shift+c")
        time.sleep(0.5)

        failures += check_clipboard(env, "120")

        # The same through the turns field's own menu: a real right click, the last entry
        # chosen with the keyboard (Up from the top wraps round to it).
        xdotool(env, "key", "--clearmodifiers", "ctrl+a")
        xdotool(env, "type", "--delay", "50", "150")
        # The browser's start may have made the window anew (another X window for it).
        wid = wait_for(main_window, what="the main window")
        xdotool(env, "mousemove", "--window", wid, str(N1_CENTRE[0]), str(N1_CENTRE[1]))
        xdotool(env, "click", "3")
        time.sleep(0.5)
        xdotool(env, "key", "Up")
        xdotool(env, "key", "Return")
        time.sleep(0.5)
        failures += check_clipboard(env, "150")
    finally:
        if p.poll() is None:
            os.killpg(p.pid, 15)
            try:
                p.wait(10)
            except subprocess.TimeoutExpired:
                os.killpg(p.pid, 9)
                p.wait()
    for f in failures:
        print("FAIL:", f)
    print("ok" if not failures else f"{len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
