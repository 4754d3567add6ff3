#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The main window's values, copied with Ctrl+Shift+C and then with the last entry of a field's
context menu on a real X11 desktop, as another program pastes them: the clipboard offers UTF-8
text (tab-separated lines) and text/html (a table captioned with the window's title).

Runs inside session.py (--x11 --wm openbox --atspi); the program is MAGCALC_PROGRAM. The keys
are real X key and button events (xdotool) into the focused window, the menu is the one the
platform opens on a right click (where the accessibility bus shows the field), and the
clipboard is read by a client of its own, as a spreadsheet would.
"""

import os
import subprocess
import sys
import time

from Xlib import X, display

import desktop
from atspi_tree import application, descendants, name, role, screen_centre, top_levels
from session import wait_for

TITLE = desktop.MAIN
TURNS = "初级绕组匝数(Ts)"
LEAKAGE = "1.E型变压器漏感估算"

# The leakage frame as the window opens, with the turns typed over; the air-gap frame is
# hidden and left out. The banner's name is read as whatever it is (not empty).
EXPECTED_ROWS = [
    ("", None, "TEX"),
    (LEAKAGE, TURNS, "120"),
    (LEAKAGE, "绕组平均匝长(cm)", "4.36"),
    (LEAKAGE, "初次级绕组绝缘总层数(L)", "6"),
    (LEAKAGE, "绕组绝缘胶纸厚度(cm)", "0.005"),
    (LEAKAGE, "初次级绕组绝缘总厚度(cm)", "0.0025"),
    (LEAKAGE, "绕组总厚度(cm)", "0.25"),
    (LEAKAGE, "绕组绕线宽度(cm)", "1.25"),
    (LEAKAGE, "漏感Ls(uH)", ""),
]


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


def turns_field_centre(pid):
    """The middle of the turns field N1 on the screen, where the accessibility bus has it."""
    app = application(pid)
    main = wait_for(lambda: next((w for w in top_levels(app) if name(w) == TITLE), None),
                    what="the main window on the accessibility bus")
    field = wait_for(lambda: next((a for a in descendants(main)
                                   if role(a) == "text" and name(a) == TURNS), None),
                     what="the turns field on the accessibility bus")
    return screen_centre(field)


def check_clipboard(test, env, turns):
    """Checks the clipboard's table against the expected one with N1 = turns."""
    expected = [(g, n, turns if n == TURNS else v) for g, n, v in EXPECTED_ROWS]
    d = display.Display(env["DISPLAY"])
    try:
        reader = d.screen().root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)

        def owned():
            return d.get_selection_owner(d.intern_atom("CLIPBOARD")) != X.NONE
        wait_for(owned, what="the program to own the clipboard")

        targets = read_selection(d, reader, "TARGETS") or []
        names = {d.get_atom_name(a) for a in targets}
        for wanted in ("UTF8_STRING", "text/plain", "text/html"):
            with test.subTest(turns=turns, target=wanted):
                test.assertIn(wanted, names, "the clipboard does not offer it")

        text = (read_selection(d, reader, "UTF8_STRING") or b"").decode("utf-8")
        plain = (read_selection(d, reader, "text/plain") or b"").decode("utf-8")
        with test.subTest(turns=turns, check="text"):
            test.assertEqual(plain, text, "text/plain differs from UTF8_STRING")
            test.assertTrue(text.endswith("\n"), f"text does not end in a line feed: {text!r}")
        rows = [line.split("\t") for line in text.split("\n")[:-1]]
        with test.subTest(turns=turns, check="header"):
            test.assertEqual(rows[:1], [["分组", "名称", "数值"]])
        body = rows[1:]
        with test.subTest(turns=turns, check="row count"):
            test.assertEqual(len(body), len(expected), text)
        for got, (group, field, value) in zip(body, expected):
            with test.subTest(turns=turns, row=field or group or value):
                test.assertEqual(len(got), 3, got)
                test.assertEqual((got[0], got[2]), (group, value))
                test.assertTrue(got[1], "a row without a name")
                if field is not None:
                    test.assertEqual(got[1], field)

        html_bytes = read_selection(d, reader, "text/html") or b""
        html = html_bytes.decode("utf-16" if html_bytes[:2] in (b"\xff\xfe", b"\xfe\xff")
                                 else "utf-8")
        for part in (f"<caption>{TITLE}</caption>",
                     "<tr><th>分组</th><th>名称</th><th>数值</th></tr>",
                     f"<tr><td>{LEAKAGE}</td><td>{TURNS}</td><td>{turns}</td></tr>",
                     f"<tr><td>{LEAKAGE}</td><td>漏感Ls(uH)</td><td></td></tr>"):
            with test.subTest(turns=turns, html=part):
                test.assertIn(part, html)
        with test.subTest(turns=turns, check="hidden frame"):
            test.assertNotIn("磁心截面积Ae", html, "the hidden air-gap frame was copied")
            test.assertNotIn("磁心截面积Ae", text, "the hidden air-gap frame was copied")
    finally:
        d.close()


class Clipboard(desktop.DesktopTest):
    def test_copy_all_values(self):
        env = dict(os.environ)
        with desktop.running(env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL) as p:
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
            check_clipboard(self, env, "120")

            # The same through the turns field's own menu: a real right click, the last entry
            # chosen with the keyboard (Up from the top wraps round to it).
            xdotool(env, "key", "--clearmodifiers", "ctrl+a")
            xdotool(env, "type", "--delay", "50", "150")
            x, y = turns_field_centre(p.pid)
            xdotool(env, "mousemove", str(x), str(y))
            xdotool(env, "click", "3")
            time.sleep(0.5)
            xdotool(env, "key", "Up")
            xdotool(env, "key", "Return")
            time.sleep(0.5)
            check_clipboard(self, env, "150")


if __name__ == "__main__":
    sys.exit(desktop.main())
