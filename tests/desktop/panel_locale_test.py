#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The web panel's own page is Chinese whatever the environment's language.

Runs inside session.py --x11 --wm ... --atspi. For each locale of the table the program starts
with that environment; the main window's panel shows the engine's page for the unreachable
site, read over the accessibility bus: its heading and buttons are Chinese, and every text
without Chinese in it is the site's address or the engine's error code.
"""

import os
import re
import sys

import desktop
from atspi_tree import HAN, application, panels, set_bus_status, top_levels, wait_for_page
from session import wait_for

SITE_HOST = os.environ["MAGCALC_SITE_HOST"]
LATIN_WORD = re.compile("[A-Za-z]{2,}")
ERROR_CODE = re.compile("^ERR_[A-Z_]+$")

# The environment's language settings the program starts with.
LOCALES = [
    {"LANG": "C", "LC_ALL": "C", "LANGUAGE": ""},
    {"LANG": "C.UTF-8", "LC_ALL": "C.UTF-8", "LANGUAGE": "en_US:en"},
    {"LANG": "de_DE.UTF-8", "LC_ALL": "de_DE.UTF-8", "LANGUAGE": "de"},
]


def page_in(locale):
    env = dict(os.environ)
    env.update(locale)
    with desktop.running(env) as program:
        app = application(program.pid)
        main = wait_for(lambda: (top_levels(app) or [None])[0], what="the main window")
        panel = wait_for(lambda: panels(main), what="the main window's panel")[0]
        return wait_for_page(panel)


class PanelLocale(desktop.DesktopTest):
    def test_the_page_is_chinese_in_every_locale(self):
        set_bus_status(os.environ, IsEnabled=True)
        for locale in LOCALES:
            with self.subTest(locale=locale["LANG"]):
                texts = page_in(locale)
                headings = [t for r, t in texts if r == "heading" and t.strip()]
                # The push-button role is named "push button" by Debian 12's libatspi,
                # "button" by Debian 13's.
                buttons = [t for r, t in texts if r in ("push button", "button") and t.strip()]
                self.assertTrue(headings and all(HAN.search(t) for t in headings),
                                f"the page's heading is not Chinese: {headings}")
                self.assertTrue(buttons and all(HAN.search(t) for t in buttons),
                                f"the page's buttons are not Chinese: {buttons}")
                foreign = [t for r, t in texts if r != "document web" and LATIN_WORD.search(t)
                           and not HAN.search(t) and SITE_HOST not in t
                           and not ERROR_CODE.match(t.strip())]
                self.assertEqual(foreign, [], "texts in another language")


if __name__ == "__main__":
    sys.exit(desktop.main())
