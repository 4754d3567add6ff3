#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""What a screen reader receives from the program over the accessibility bus (AT-SPI).

Runs inside `session.py --x11 --wm openbox --atspi`; starts the program (MAGCALC_PROGRAM) and
checks, as a screen reader sees them:
- every field and combo box of the three windows is named as it should be (a combo box by what
  it is, not by its text; its edit part too), outside the web panels;
- no drawing or line carries the caption of the frame it stands in;
- the selector opens the drum-core and conductor windows through AT-SPI's action, which checks
  an option without a click;
- the Tab key, pressed as a user does (xdotool), moves the focus from control to control, each
  focus event naming the control it lands on.
"""

import os
import subprocess
import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

import desktop  # noqa: E402
from atspi_tree import PANEL_NAME, FocusEvents, children, pump  # noqa: E402
from desktop import CONDUCTOR, DRUM_CORE, MAIN  # noqa: E402
from session import wait_for  # noqa: E402

TIMEOUT = 60.0  # generous: a loaded two-core machine starts Qt and its bridge slowly

# The names of every field and combo box of a window (the combo boxes' edit parts included).
FIELD_NAMES = {
    MAIN: [
        "计算结果显示", "初级绕组匝数(Ts)", "绕组平均匝长(cm)", "初次级绕组绝缘总层数(L)",
        "绕组绝缘胶纸厚度(cm)", "初次级绕组绝缘总厚度(cm)", "绕组总厚度(cm)", "绕组绕线宽度(cm)",
        "漏感Ls(uH)", "磁心截面积Ae(mm2)", "磁心磁路长度Le(mm)", "电感量L(uH)", "匝数(Ts)",
        "有效导磁率Ue", "气隙长度gap(mm)",
    ],
    DRUM_CORE: [
        "规格型号", "外径A", "中柱B", "C", "长D", "E", "幅宽F", "磁导率Ue", "电感量 (uH)", "圈数",
        "最大线径(mm)", "铜重(g)", "DCR-max. (Ω)", "AL (nH/N2)", "磁心类型",
    ],
    CONDUCTOR: [
        "线径mm ф", "截面积S(mm2)", "线材", "导体电阻Ω.M", "长度L(M)", "重量We(g)", "电阻R(Ω)",
        "AWG", "允许电流A", "电流密度A/mm2", "交直流电阻比Rac/Rdc", "Rac", "频率KHz",
        "趋表深度mm", "最大线径及厚度", "单支线径mm ф", "股数 P", "截面积S(mm2)", "长度L(M)",
        "重量We(g)", "电阻R(Ω)", "铜皮厚度(mm)", "铜皮宽度(mm)", "截面积S(mm2)", "长度L(M)",
        "重量We(g)", "电阻R(Ω)",
    ],
}
COMBOS = {DRUM_CORE: ("磁心类型", "DR CORE"), CONDUCTOR: ("线材", "铜线")}

# Where the focus is when each window opens, and where each Tab press lands from there, up to
# the web panel.
TAB_STARTS = {MAIN: "初级绕组匝数(Ts)", DRUM_CORE: "磁心类型", CONDUCTOR: "最大线径及厚度"}
TAB_WALKS = {
    MAIN: [
        "绕组平均匝长(cm)", "初次级绕组绝缘总厚度(cm)", "绕组总厚度(cm)", "漏感Ls(uH)",
        "绕组绕线宽度(cm)", "初次级普通绕法", "初次级绕组绝缘总层数(L)", "绕组绝缘胶纸厚度(cm)",
        "计算结果显示", "漏感Ls",
    ],
    DRUM_CORE: [
        "CORE", "算U值", "电感量 (uH)", "磁导率Ue", "幅宽F", "E", "长D", "C", "中柱B", "外径A",
        "规格型号", "AL (nH/N2)", "铜重(g)", "DCR-max. (Ω)", "最大线径(mm)", "圈数", "算AL和匝数",
    ],
    CONDUCTOR: [
        "趋表深度mm", "频率KHz", "交直流电阻比Rac/Rdc", "Rac", "电流密度A/mm2", "允许电流A", "AWG",
        "电阻R(Ω)", "重量We(g)", "长度L(M)", "线材", "导体电阻Ω.M", "截面积S(mm2)", "线径mm ф",
    ],
}

FIELD_ROLES = {"text", "entry", "password text", "spin button"}
DRAWING_ROLES = {"image", "separator", "frame", "filler", "unknown"}

def is_panel(obj):
    # The web panel, with its page or its link inside, is a container named as such.
    return obj.get_name() == PANEL_NAME and obj.get_child_count() > 0


def walk(obj, skip_panels=True):
    """The object and everything below it, leaving out the web panels."""
    for child in children(obj):
        if skip_panels and is_panel(child):
            continue
        yield child
        yield from walk(child, skip_panels)


def application(pid):
    desktop = Atspi.get_desktop(0)
    for app in children(desktop):
        try:
            if app.get_process_id() == pid:
                return app
        except GLib.Error:
            pass
    return None


def window(app, caption):
    for w in children(app):
        try:
            if w.get_name() == caption and w.get_state_set().contains(Atspi.StateType.SHOWING):
                return w
        except GLib.Error:
            pass
    return None


def wait_window(app, caption):
    return wait_for(lambda: window(app, caption), timeout=TIMEOUT, what=f"the window {caption}")


def find(root, role, name):
    for obj in walk(root):
        if obj.get_role_name() == role and obj.get_name() == name:
            return obj
    return None


def xdotool(env, *args):
    return subprocess.run(["xdotool", *args], env=env, capture_output=True, text=True,
                          timeout=TIMEOUT)


def activate(env, caption):
    found = wait_for(lambda: xdotool(env, "search", "--name", f"^{caption}$").stdout.split(),
                     timeout=TIMEOUT, what=f"the X window {caption}")
    xdotool(env, "windowactivate", "--sync", found[-1])


class ScreenReader(desktop.DesktopTest):
    def check_names(self, win, caption):
        fields = [o for o in walk(win) if o.get_role_name() in FIELD_ROLES]
        names = sorted(o.get_name() for o in fields)
        self.assertTrue(all(names), "a field without a name")
        self.assertEqual(names, sorted(FIELD_NAMES[caption]), "field names")
        if caption not in COMBOS:
            return
        name, value = COMBOS[caption]
        combos = [o for o in walk(win) if o.get_role_name() == "combo box"]
        self.assertEqual(len(combos), 1, "combo boxes")
        for combo in combos:
            self.assertEqual(combo.get_name(), name, "the combo box's name")
            edits = [o for o in children(combo) if o.get_role_name() in FIELD_ROLES]
            self.assertEqual([e.get_name() for e in edits], [name],
                             "the name of the combo box's edit part")
            texts = [Atspi.Text.get_text(e, 0, -1) for e in edits]
            self.assertEqual(texts, [value], "the combo box's text")

    def check_drawings(self, win):
        # A frame's caption belongs to the frame alone: nothing inside it that has no caption
        # of its own (a drawing, a line, a picture) is named after it. Lines say nothing.
        for frame in walk(win):
            if frame.get_role_name() != "panel" or not frame.get_name():
                continue
            with self.subTest(frame=frame.get_name()):
                for obj in walk(frame):
                    role, name = obj.get_role_name(), obj.get_name()
                    if role in DRAWING_ROLES:
                        self.assertNotEqual(name, frame.get_name(),
                                            f"a {role} is named after its frame")
                    if role in ("separator", "filler"):
                        self.assertEqual(name, "", f"a line or drawing ({role}) with a name")

    def check_tab_walk(self, env, focus, caption):
        activate(env, caption)
        pump(0.5)
        focus.take()
        previous = TAB_STARTS[caption]
        for expected in TAB_WALKS[caption]:
            xdotool(env, "key", "Tab")
            events = [(r, n) for _, r, n in focus.until(expected, TIMEOUT)]
            # Late events of the control left behind (or of the window's activation) may still
            # arrive; any other one is a stop the walk should not have made, or one without a
            # name.
            landed = [e for e in events if e[1] not in (previous, caption)]
            self.assertTrue(landed and landed[-1][1] == expected,
                            f"Tab towards {expected!r} gave the focus events {events}")
            self.assertTrue(all(n == expected for _, n in landed),
                            f"Tab towards {expected!r} passed through {landed}")
            previous = expected

    def check_window(self, env, focus, win, caption):
        with self.subTest(window=caption, check="names"):
            self.check_names(win, caption)
        with self.subTest(window=caption, check="drawings"):
            self.check_drawings(win)
        with self.subTest(window=caption, check="Tab walk"):
            self.check_tab_walk(env, focus, caption)

    def test_what_a_screen_reader_receives(self):
        env = dict(os.environ)
        with desktop.running(env) as program:
            app = wait_for(lambda: application(program.pid), timeout=TIMEOUT,
                           what="the program on the accessibility bus")
            focus = FocusEvents()
            main_window = wait_window(app, MAIN)
            self.check_window(env, focus, main_window, MAIN)

            # The selector through AT-SPI's action: the option is checked without a click.
            for _, caption, option in desktop.OPENED:
                with self.subTest(option=option):
                    found = find(main_window, "radio button", option)
                    self.assertIsNotNone(found, "no selector option")
                    self.assertGreater(Atspi.Action.get_n_actions(found), 0, "no action")
                    Atspi.Action.do_action(found, 0)
                    win = wait_window(app, caption)
                    self.check_window(env, focus, win, caption)


if __name__ == "__main__":
    sys.exit(desktop.main())
