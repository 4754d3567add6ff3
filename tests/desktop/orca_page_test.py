#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The main window's web panel as a blind user meets it: Orca running, keyboard only.

Runs inside `session.py --x11 --wm openbox --atspi`. The panel's page comes from a stand-in
site on 127.0.0.1 (a heading, a paragraph, a line with two links). Orca (orca_listener.py)
starts first; what it says is read from its debug log. xdotool goes by Tab from the window's
site logo into the page and out of it again, forwards and backwards, reads the page's lines by
Orca's flat review (the keypad's 8 and 7: this line, the line above) and follows a link by
Enter. Each step says what must be heard, and in what order: Tab into the page names the page
by its title and then the link that has the focus, the last thing said; Enter follows that
link (the site is asked for it).
"""

import os
import sys

import desktop
from desktop import MAIN, x_window, xdotool
from orca_listener import Orca, untold
from atspi_tree import set_bus_status
from session import wait_for
from stand_in_site import StandInSite

TITLE = "磁性元件"
HEADING = "磁性元件选型"
PARAGRAPH = "输入参数后查询合适的磁芯。"
FIRST_LINK, SECOND_LINK = "产品目录", "联系我们"
PAGE = ("<html lang='zh-CN'><head><meta charset='utf-8'>"
        f"<title>{TITLE}</title></head><body><h1>{HEADING}</h1><p>{PARAGRAPH}</p>"
        f"<p><a href='/first'>{FIRST_LINK}</a> 和 <a href='/second'>{SECOND_LINK}</a></p>"
        "</body></html>")

# Steps after the focus has reached the window's logo, the last control before the panel:
# (what, keys, texts heard in this order, text of the last utterance: where the focus is).
STEPS = [
    ("Tab into the page: its title, then its first link", ["Tab"], [TITLE, FIRST_LINK],
     FIRST_LINK),
    ("Tab to the second link", ["Tab"], [SECOND_LINK], SECOND_LINK),
    ("Tab out of the page, to the window's first field", ["Tab"], ["初级绕组匝数"], "Ts"),
    ("Shift+Tab back into the page: its last link", ["shift+Tab"], [SECOND_LINK], SECOND_LINK),
    ("Shift+Tab to the first link", ["shift+Tab"], [FIRST_LINK], FIRST_LINK),
    ("flat review: the focus's line", ["KP_Up"], [FIRST_LINK, SECOND_LINK], None),
    ("flat review: the paragraph above", ["KP_Home"], [PARAGRAPH], None),
    ("flat review: the heading above", ["KP_Home"], [HEADING], None),
]


def in_order(said, texts):
    """Whether every text is said, each after the one before it."""
    spoken, at = " | ".join(said), 0
    for text in texts:
        at = spoken.find(text, at)
        if at < 0:
            return False
        at += len(text)
    return True


class OrcaPage(desktop.DesktopTest):
    def test_page_by_keyboard(self):
        env = dict(os.environ)
        set_bus_status(env, IsEnabled=False, ScreenReaderEnabled=False)
        site = StandInSite(default=(200, PAGE, "text/html; charset=utf-8"))
        site.start()
        self.addCleanup(site.stop)
        program_env = untold(site.program_env(env))
        orca = Orca(env)
        self.addCleanup(orca.cleanup)
        self.addCleanup(orca.stop)
        orca.start()
        program = desktop.start(program_env)
        self.addCleanup(desktop.stop, program)

        window = x_window(env, MAIN)
        # The page is there before the user goes to it.
        wait_for(lambda: site.requested("/html/"), timeout=60, what="the panel's page asked for")
        xdotool(env, "windowactivate", "--sync", window)
        orca.listen(at_least=1.0)
        for _ in range(30):
            xdotool(env, "key", "Tab")
            if any("网站主页" in s for s in orca.listen()):
                break
        else:
            self.fail("Tab never reaches the window's logo")

        for what, keys, hears, last in STEPS:
            for key in keys:
                xdotool(env, "key", key)
            said = orca.listen(quiet=1.0, at_most=6.0)
            with self.subTest(step=what):
                self.assertTrue(in_order(said, hears), f"heard {said}, not {hears} in order")
                if last:
                    self.assertTrue(said and last in said[-1],
                                    f"the last thing heard is not {last}: {said}")

        # Enter follows the link the user heard.
        xdotool(env, "key", "Return")
        wait_for(lambda: site.requested("/first"), timeout=30,
                 what=f"the site asked for {FIRST_LINK}'s page")
        self.assertEqual(site.requested("/second"), [], "Enter followed a link not heard")


if __name__ == "__main__":
    sys.exit(desktop.main())
