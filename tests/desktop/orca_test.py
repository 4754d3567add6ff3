#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""What a blind engineer hears: the three windows driven by keyboard with Orca running.

Runs inside `session.py --x11 --wm openbox --atspi`. Orca (orca_listener.py) speaks into a null
audio device; what it says is read from its debug log. The program starts without being told
that assistive technology is there (no QT_LINUX_ACCESSIBILITY_ALWAYS_ON); Orca starts before
it (`first`) or once its main window is up (`later`). xdotool types as a user does: Tab round
each window, values, Enter, the options, the computing buttons, the open lists of the combos
(Alt+Down and the arrows), the panels' links (one Tab stop each way), the closing question.

Each step of the table says what the listener must hear: the field's name, its unit and its
whole value (a value read short, "10" for "100", fails wherever it is heard), the results
announced after a computation (taken from the field as the screen reader sees it), and no
flood: a user action writes each field at most once. With --measure every step is printed
with what Orca said.
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

from atspi_tree import application, children, descendants, name, pump, role, safe, \
    set_bus_status  # noqa: E402
import desktop  # noqa: E402
from desktop import CONDUCTOR, DRUM_CORE, MAIN, x_window, xdotool  # noqa: E402
from orca_listener import Orca, untold  # noqa: E402
from session import wait_for  # noqa: E402


class Step:
    """One key (or typed text) and what the listener must hear after it.

    hears: texts that must all be said; field: (window, accessible name) of a field whose
    whole value, as the bus shows it after the step, must be said (and no shortened form of
    it); announces: such a field whose "caption value unit" announcement must be said;
    writes: fields (by accessible name) that this step may write, each once at most; once:
    texts said at most once; utters: whole utterances that must be said ("R CORE" alone, not
    within "DR CORE").
    """

    def __init__(self, what, keys, hears=(), field=None, announces=None, announce_text=None,
                 flood_check=False, once=(), utters=()):
        self.what, self.keys, self.hears = what, keys, list(hears)
        self.field, self.announces, self.announce_text = field, announces, announce_text
        self.flood_check, self.once, self.utters = flood_check, list(once), list(utters)


def tab(what, *hears, field=None):
    return Step(what, ["Tab"], hears, field=field)


# The panel's link, where the panel shows its address instead of the page (as root without the
# sandbox switch, as these tests run): one stop of the Tab key, its address said once, as a link.
PANEL_ADDRESS = "findtransformer.asp"


def to_panel_link(what, key="Tab"):
    return Step(what, [key], [PANEL_ADDRESS, "link"], once=[PANEL_ADDRESS])


# Main window: the leakage estimator, its options, the selector, the air-gap calculator.
MAIN_STEPS = [
    tab("Tab to 绕组平均匝长", "绕组平均匝长", "cm", field="绕组平均匝长(cm)"),
    tab("Tab to 初次级绕组绝缘总厚度", "初次级绕组绝缘总厚度", "cm", "计算结果",
        field="初次级绕组绝缘总厚度(cm)"),
    tab("Tab to 绕组总厚度", "绕组总厚度", "cm", field="绕组总厚度(cm)"),
    tab("Tab to 漏感Ls", "漏感Ls", "uH", "计算结果", field="漏感Ls(uH)"),
    tab("Tab to 绕组绕线宽度", "绕组绕线宽度", "cm", field="绕组绕线宽度(cm)"),
    tab("Tab to the winding option", "初次级普通绕法", "radio button"),
    Step("Space chooses the ordinary winding", ["space"], ["selected"],
         announces="漏感Ls(uH)", flood_check=True),
    Step("the sandwiched winding", ["Right"], ["初级三明治绕法"], announces="漏感Ls(uH)"),
    tab("Tab to 初次级绕组绝缘总层数", "初次级绕组绝缘总层数", "L",
        field="初次级绕组绝缘总层数(L)"),
    Step("typing 8 layers", ["type:8"], flood_check=True),
    tab("Tab to 绕组绝缘胶纸厚度", "绕组绝缘胶纸厚度", "cm", field="绕组绝缘胶纸厚度(cm)"),
    tab("Tab to the banner", "计算结果显示", field="计算结果显示"),
    tab("Tab to the selector", "计算项目", "漏感Ls", "radio button"),
]

GAP_STEPS = [
    Step("the selector's 气隙", ["Right"], ["气隙"]),
    tab("Tab to 磁心截面积Ae", "磁心截面积Ae", "mm2", field="磁心截面积Ae(mm2)"),
    tab("Tab to 磁心磁路长度Le", "磁心磁路长度Le", "mm", field="磁心磁路长度Le(mm)"),
    tab("Tab to 电感量L", "电感量L", "uH", field="电感量L(uH)"),
    tab("Tab to 匝数", "匝数", "Ts", field="匝数(Ts)"),
    tab("Tab to 有效导磁率Ue", "有效导磁率Ue", field="有效导磁率Ue"),
    tab("Tab to 计算", "计算", "button"),
    Step("Space computes the gap", ["space"], announce_text="banner"),
    tab("Tab to 气隙长度gap", "气隙长度gap", "mm", field="气隙长度gap(mm)"),
    tab("Tab to the logo, after the window's own order", "网站主页", "link"),
    to_panel_link("Tab to the panel's link"),
    tab("Tab on, out of the link: round to the banner (the leakage frame is hidden)",
        "计算结果显示", field="计算结果显示"),
    to_panel_link("back to the panel's link", "shift+Tab"),
    Step("back to the logo", ["shift+Tab"], ["网站主页", "link"]),
]

def back(what, *hears, field=None):
    return Step(what, ["shift+Tab"], hears, field=field)


def orca_release():
    r = subprocess.run(["orca", "--version"], capture_output=True, text=True)
    m = re.search(r"(\d+)\.", r.stdout + r.stderr)
    return int(m.group(1)) if m else 0


# Orca 43 (Debian 12) tells a list's opening by its size ("List with 2 items") before the item
# under the selection; Orca 48 (Debian 13) goes straight to the item.
TELLS_LIST_SIZE = orca_release() < 48


def open_list(what, items, current):
    """Alt+Down on a combo: the list's opening and the item under the selection."""
    return Step(what, ["alt+Down"], [f"{items} items"] if TELLS_LIST_SIZE else [],
                utters=[current])


# Drum-core window: the focus starts in the core type.
DRUM_CORE_STEPS = [
    open_list("Alt+Down opens the core types", 2, "DR CORE"),
    Step("Down in the open list", ["Down"], utters=["R CORE"]),
    Step("Up in the open list", ["Up"], utters=["DR CORE"]),
    Step("Escape closes it, the choice as it was", ["Escape"], ["磁心类型", "DR CORE"]),
    tab("Tab to CORE", "CORE", "radio button"),
    tab("Tab to 算U值", "算U值", "button"),
    tab("Tab to 电感量", "电感量", field="电感量 (uH)"),
    Step("Enter in 电感量 without an AL", ["Return"], ["无法计算"]),
    tab("Tab to 磁导率Ue", "磁导率Ue", field="磁导率Ue"),
    Step("Enter in 磁导率Ue: the focus goes to the AL computed", ["Return"], ["AL (nH/N2)"],
         field="AL (nH/N2)", flood_check=True),
    back("back to 规格型号", "规格型号", field="规格型号"),
    back("back to 外径A", "外径A", field="外径A"),
    back("back to 中柱B", "中柱B", field="中柱B"),
    back("back to C", "C", field="C"),
    back("back to 长D", "长D", field="长D"),
    back("back to E", "E", field="E"),
    back("back to 幅宽F", "幅宽F", field="幅宽F"),
    back("back to 磁导率Ue", "磁导率Ue", field="磁导率Ue"),
    Step("Enter in 磁导率Ue again", ["Return"], ["AL (nH/N2)"], field="AL (nH/N2)"),
    tab("Tab to 铜重", "铜重", field="铜重(g)"),
    tab("Tab to DCR", "DCR", field="DCR-max. (Ω)"),
    tab("Tab to 最大线径", "最大线径", field="最大线径(mm)"),
    tab("Tab to 圈数", "圈数", field="圈数"),
    tab("Tab to 算AL和匝数", "算AL和匝数", "button"),
    Step("Space computes AL and turns", ["space"], announces="圈数", flood_check=True),
    tab("Tab to the site link, after the window's own order", "更多工具请登录网站", "link"),
    to_panel_link("Tab to the panel's link"),
    tab("Tab on, out of the link: round to 磁心类型", "磁心类型"),
    to_panel_link("back to the panel's link", "shift+Tab"),
    back("back to the site link", "更多工具请登录网站", "link"),
    back("back to 算AL和匝数", "算AL和匝数", "button"),
    back("back to 圈数", "圈数", field="圈数"),
    back("back to 最大线径", "最大线径", field="最大线径(mm)"),
]

# Conductor window: the focus starts in the largest diameter.
CONDUCTOR_STEPS = [
    tab("Tab to 趋表深度", "趋表深度mm", field="趋表深度mm"),
    tab("Tab to 频率", "频率KHz", field="频率KHz"),
    Step("typing 100 kHz and Enter", ["type:100", "Return"], announces="趋表深度mm"),
    tab("Tab to Rac/Rdc", "交直流电阻比", field="交直流电阻比Rac/Rdc"),
    tab("Tab to Rac", "Rac", field="Rac"),
    tab("Tab to 电流密度", "电流密度", field="电流密度A/mm2"),
    tab("Tab to 允许电流", "允许电流", field="允许电流A"),
    tab("Tab to AWG", "AWG", field="AWG"),
    tab("Tab to 电阻R", "电阻R", field="电阻R(Ω)"),
    tab("Tab to 重量We", "重量We", field="重量We(g)"),
    tab("Tab to 长度L", "长度L", field="长度L(M)"),
    tab("Tab to 线材", "线材", "铜线"),
    open_list("Alt+Down opens the materials", 4, "铜线"),
    Step("Down in the open list", ["Down"], utters=["铝线"]),
    Step("Up in the open list", ["Up"], utters=["铜线"]),
    Step("Escape closes it", ["Escape"], ["线材", "铜线"]),
    Step("choosing 铝线", ["Down"], ["铝线"], flood_check=True),
    tab("Tab to 导体电阻, out of the combo", "导体电阻", field="导体电阻Ω.M"),
    back("back to 线材", "线材", "铝线"),
    Step("choosing 铜线 again", ["Up"], ["铜线"], flood_check=True),
    Step("and 铝线", ["Down"], ["铝线"]),
    tab("Tab to 导体电阻", "导体电阻", field="导体电阻Ω.M"),
    tab("Tab to 截面积", "截面积", field="截面积S(mm2)"),
    tab("Tab to 线径", "线径", field="线径mm ф"),
    Step("typing 1 mm and Enter", ["type:1", "Return"], announces="截面积S(mm2)",
         flood_check=True),
    tab("Tab to 换算成多股线", "换算成多股线"),
    Step("Space shows the litz frame", ["space"], ["selected"]),
    to_panel_link("Tab to the panel's link"),
    tab("Tab on, out of the link: round to 最大线径及厚度", "最大线径及厚度"),
    to_panel_link("back to the panel's link", "shift+Tab"),
    back("back to 换算成多股线", "换算成多股线"),
    back("back to 线径", "线径", field="线径mm ф"),
    back("back to 截面积", "截面积", field="截面积S(mm2)"),
    back("back to 导体电阻", "导体电阻", field="导体电阻Ω.M"),
    back("back to 线材", "线材", "铝线"),
    back("back to 长度L", "长度L", field="长度L(M)"),
    back("back to 重量We", "重量We", field="重量We(g)"),
    back("back to 电阻R", "电阻R", field="电阻R(Ω)"),
    back("back to AWG", "AWG", field="AWG"),
    back("back to 允许电流", "允许电流", field="允许电流A"),
    back("back to 电流密度", "电流密度", field="电流密度A/mm2"),
    back("back to Rac", "Rac", field="Rac"),
    back("back to Rac/Rdc", "交直流电阻比", field="交直流电阻比Rac/Rdc"),
    back("back to 单支线径", "单支线径", field="单支线径mm ф"),
    Step("typing a strand diameter of 0.2 mm", ["type:0.2"], announces="股数 P"),
    back("back to 股数", "股数", field="股数 P"),
]

# The conductor window's frequency window (Ctrl+Shift+F), with the wire and the 100 kHz taken
# over: its fields, then the plot, which says the values at the working frequency, then the
# table, read cell by cell with its headers.
FREQUENCY = "频率特性"
FREQUENCY_STEPS = [
    tab("Tab to 线材", "线材", "铝线"),
    tab("Tab to 长度L", "长度L", field="长度L(M)"),
    tab("Tab to 温度", "温度", field="温度(°C)"),
    tab("Tab to 工作频率", "工作频率", field="工作频率KHz"),
    tab("Tab to 层数", "层数", field="层数 m"),
    tab("Tab to 孔隙率", "孔隙率", field="孔隙率 η"),
    tab("Tab to 单支线径", "单支线径", field="单支线径mm ф"),
    tab("Tab to 股数", "股数", field="股数 P"),
    tab("Tab to 铜皮厚度", "铜皮厚度", field="铜皮厚度(mm)"),
    tab("Tab to the plot: its values at the working frequency", "频率特性曲线",
        "100 kHz 时 Rac/Rdc"),
    tab("Tab to the table", "频率特性表"),
    Step("Right in the table: the next column's header", ["Right"], ["趋肤深度 (mm)"]),
    Step("Down in the table: the next row's header", ["Down"], ["100 Hz"]),
]


# What Orca says when a field's or a combo's selection goes or is replaced ("文本已取消选中"
# where it speaks Chinese): news on a step that only moves the focus or makes a choice.
SELECTION_NOISE = ("Text unselected", "Selection deleted", "文本已取消选中")
NAVIGATION_KEYS = ({"Tab"}, {"shift+Tab"}, {"Right"}, {"Up"}, {"Down"})


def noise(keys, said):
    """Selection news heard on a step that only moves (Tab, shift+Tab, an arrow)."""
    if set(keys) not in NAVIGATION_KEYS:
        return []
    return [n for n in SELECTION_NOISE if any(n in u for u in said)]


def captions_said_twice(said):
    """Frame captions Orca gives as the context entered ("计算项目 panel.") and says again."""
    text = " ".join(said)
    captions = [u[:-len(" panel.")] for u in said if u.endswith(" panel.")]
    return [c for c in captions if text.count(c) > 1]


results = []


def record(window, what, ok, said, measure, detail=""):
    """One step's result; printed with what Orca said when it failed (always with --measure)."""
    results.append((window, what, ok, f"heard {said}{detail}"))
    if measure or not ok:
        print(f"{'ok  ' if ok else 'FAIL'} {window}: {what}: {said}{detail}", flush=True)


class Writes:
    """The program's text changes, counted per field (a write is a removal and an insertion)."""

    def __init__(self, pid):
        self.pid, self.counts = pid, {}
        self._listener = Atspi.EventListener.new(self._on)
        self._listener.register("object:text-changed:insert")

    def _on(self, event):
        source = event.source
        if safe(source.get_process_id) == self.pid:
            # Several fields share a name (截面积S(mm2)): told apart by their frame and place.
            parent = safe(source.get_parent)
            key = (name(source), name(parent) if parent else "",
                   safe(source.get_index_in_parent, -1))
            self.counts[key] = self.counts.get(key, 0) + 1

    def take(self):
        pump()
        out, self.counts = self.counts, {}
        return out


def field_by_name(window, accessible_name):
    for a in descendants(window):
        if name(a) == accessible_name and role(a) in ("text", "entry"):
            return a
    return None


def field_text(acc):
    return safe(lambda: Atspi.Text.get_text(acc, 0, -1), "") or ""


def window_named(app, title):
    return next((w for w in children(app) if name(w) == title), None)


def words(said):
    out = []
    for utterance in said:
        out += [w.strip(".,:：") for w in utterance.split()]
    return out


def shortened(value, said):
    """A shortened form of value heard on its own ("10" for "100")."""
    if len(value) < 2:
        return None
    heard = words(said)
    for cut in range(1, len(value)):
        short = value[:cut]
        if short in heard and value not in heard:
            return short
    return None


def announcement(window, field_name):
    """caption value unit, as the program announces a field: "漏感Ls 35.3736 uH"."""
    acc = field_by_name(window, field_name)
    value = field_text(acc).strip() if acc else "?"
    m = re.fullmatch(r"(.*)\((.*)\)", field_name)
    caption, unit = (m.group(1), m.group(2)) if m and field_name != "电感量 (uH)" else \
        (field_name, "")
    if field_name in ("截面积S(mm2)", "电阻R(Ω)", "重量We(g)", "长度L(M)"):
        caption, unit = field_name, ""
    return " ".join(p for p in (caption, value, unit) if p)


def run_steps(env, app, window_title, steps, orca, writes, measure):
    window = wait_for(lambda: window_named(app, window_title), timeout=60,
                      what=f"{window_title} on the bus")
    for step in steps:
        if not step.keys:
            continue
        writes.take()
        for key in step.keys:
            if key.startswith("type:"):
                xdotool(env, "type", "--delay", "80", key[5:])
            else:
                xdotool(env, "key", key)
        said = orca.listen(at_least=0.9 if (step.announces or step.announce_text) else 0.0)
        written = writes.take()
        ok, why = True, []
        text = " ".join(said)
        for h in step.hears:
            if h not in text:
                ok = False
                why.append(f"no {h!r}")
        for u in step.utters:
            if u not in [said_u.strip().rstrip(".") for said_u in said]:
                ok = False
                why.append(f"no utterance {u!r}")
        for h in step.once:
            if text.count(h) > 1:
                ok = False
                why.append(f"{h!r} said {text.count(h)} times")
        twice = captions_said_twice(said)
        if twice:
            ok = False
            why.append(f"frame caption said twice: {twice}")
        heard_noise = noise(step.keys, said)
        if heard_noise:
            ok = False
            why.append(f"selection news on a move: {heard_noise}")
        if step.field:
            acc = field_by_name(window, step.field)
            value = field_text(acc).strip() if acc else None
            if value is None:
                ok = False
                why.append(f"no field {step.field!r} on the bus")
            elif value:
                if value not in words(said) and value not in text:
                    ok = False
                    why.append(f"value {value!r} not said")
                short = shortened(value, said)
                if short:
                    ok = False
                    why.append(f"value {value!r} read as {short!r}")
        if step.announces:
            expected = announcement(window, step.announces)
            if expected not in text:
                ok = False
                why.append(f"no announcement {expected!r}")
        if step.announce_text == "banner":
            banner = field_text(field_by_name(window_named(app, MAIN), "计算结果显示")).strip()
            if banner not in text:
                ok = False
                why.append(f"no announcement {banner!r}")
        if step.flood_check:
            flooded = {k[0]: v for k, v in written.items() if v > 1}
            if flooded:
                ok = False
                why.append(f"fields written more than once: {flooded}")
        record(window_title, step.what, ok, said, measure,
               (f"  <- {'; '.join(why)}" if why else "")
               + (f"  writes {sorted((k[0], v) for k, v in written.items())}"
                  if written and measure else ""))


def run(orca_first, measure):
    env = dict(os.environ)
    program_env = untold(env)
    # Nothing has asked for accessibility yet: a desktop where the screen reader is off.
    set_bus_status(env, IsEnabled=False, ScreenReaderEnabled=False)
    orca = Orca(env)
    program = None
    label = "Orca first" if orca_first else "Orca after the program"
    try:
        if orca_first:
            orca.start()
        program = desktop.start(program_env)
        main_x = x_window(env, MAIN)
        if not orca_first:
            time.sleep(1.0)
            orca.start()
        app = application(program.pid)
        writes = Writes(program.pid)
        xdotool(env, "windowactivate", "--sync", main_x)
        said = orca.listen()
        # Orca started later finds the window already active and the focus in place: it says
        # nothing until the focus moves, which the first Tab does.
        first = Step("the main window, focus in 初级绕组匝数", [], ["初级绕组匝数", "Ts"],
                     field="初级绕组匝数(Ts)")
        window = wait_for(lambda: window_named(app, MAIN), timeout=60, what="main on the bus")
        value = field_text(field_by_name(window, "初级绕组匝数(Ts)"))
        if orca_first:
            ok = all(h in " ".join(said) for h in first.hears) and value in words(said) \
                and not shortened(value, said) and not captions_said_twice(said)
            record(MAIN, first.what, ok, said, measure)
        run_steps(env, app, MAIN, MAIN_STEPS, orca, writes, measure)

        # The selector's next option, chosen, opens the drum-core window.
        xdotool(env, "key", "Right")
        said = orca.listen()
        record(MAIN, "the selector's 工字电感", "工字电感" in " ".join(said), said, measure)
        xdotool(env, "key", "space")
        x_window(env, DRUM_CORE)
        said = orca.listen(at_least=1.0)
        record(DRUM_CORE, "opening it: focus in 磁心类型", "磁心类型" in " ".join(said), said,
               measure)
        run_steps(env, app, DRUM_CORE, DRUM_CORE_STEPS, orca, writes, measure)
        # Closing it asks the question; Escape answers it.
        xdotool(env, "key", "alt+F4")
        said = orca.listen(at_least=1.0)
        record(DRUM_CORE, "closing: the question", "是(Y)" in " ".join(said), said, measure)
        xdotool(env, "key", "Escape")
        orca.listen()

        xdotool(env, "windowactivate", "--sync", main_x)
        orca.listen()
        xdotool(env, "key", "Right")
        x_window(env, CONDUCTOR)
        said = orca.listen(at_least=1.0)
        record(CONDUCTOR, "opening it: focus in 最大线径及厚度", "最大线径及厚度" in " ".join(said),
               said, measure)
        run_steps(env, app, CONDUCTOR, CONDUCTOR_STEPS, orca, writes, measure)

        # Its frequency window, by the shortcut: the focus in its wire's diameter.
        xdotool(env, "key", "ctrl+shift+f")
        x_window(env, FREQUENCY)
        said = orca.listen(at_least=1.0)
        record(FREQUENCY, "opening it: focus in 线径", "线径" in " ".join(said), said, measure)
        run_steps(env, app, FREQUENCY, FREQUENCY_STEPS, orca, writes, measure)
        # Closing the conductor window closes it too.
        xdotool(env, "key", "alt+F4")
        orca.listen()
        xdotool(env, "windowactivate", "--sync", x_window(env, CONDUCTOR))
        orca.listen()
        xdotool(env, "key", "alt+F4")
        orca.listen()

        xdotool(env, "windowactivate", "--sync", main_x)
        orca.listen()
        run_steps(env, app, MAIN, GAP_STEPS, orca, writes, measure)
    finally:
        if program:
            desktop.stop(program)
        orca.stop()
        if measure:
            kept = os.path.join(desktop.kept_logs("orca"), "orca.log")
            shutil.copy(orca.log, kept)
            print(f"{label}: Orca's debug log kept in {kept}", flush=True)
        orca.cleanup()
    done = [r for r in results if r[2]]
    print(f"{label}: {len(done)} of {len(results)} steps gave what they need", flush=True)


class OrcaWindows(desktop.DesktopTest):
    # From the command line: Orca first or later, and whether every step is printed.
    args = None

    def test_the_windows_by_keyboard(self):
        run(self.args.order == "first", self.args.measure)
        for window, what, ok, heard in results:
            with self.subTest(window=window, step=what):
                self.assertTrue(ok, heard)


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("order", choices=["first", "later"])
    parser.add_argument("--measure", action="store_true")
    OrcaWindows.args = parser.parse_args()
    sys.exit(desktop.main())
