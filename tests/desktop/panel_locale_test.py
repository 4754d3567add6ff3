#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The web panel's own page is Chinese whatever the environment's language.

Runs inside session.py --x11 --wm ... --atspi. For each locale of the table the program starts
with that environment; the main window's panel shows the engine's own page for a page that a
stand-in site does not have, read over the accessibility bus: its heading and buttons are
Chinese, and every text without Chinese in it is the site's address or the engine's error code.
"""

import os
import re
import subprocess
import sys

import session
from stand_in_site import MISSING, StandInSite
from atspi_tree import (HAN, application, name, panels, set_bus_status, top_levels,
                             wait_for_page)
from session import wait_for

PROGRAM = os.environ["MAGCALC_PROGRAM"]
SITE_HOST = os.environ["MAGCALC_SITE_HOST"]
LATIN_WORD = re.compile("[A-Za-z]{2,}")
ERROR_CODE = re.compile("^(ERR_[A-Z_]+|HTTP ERROR [0-9]+)$")

# The environment's language settings the program starts with.
LOCALES = [
    {"LANG": "C", "LC_ALL": "C", "LANGUAGE": ""},
    {"LANG": "C.UTF-8", "LC_ALL": "C.UTF-8", "LANGUAGE": "en_US:en"},
    {"LANG": "de_DE.UTF-8", "LC_ALL": "de_DE.UTF-8", "LANGUAGE": "de"},
]

failures = []


def check(condition, message):
    print(("ok:   " if condition else "FAIL: ") + message, flush=True)
    if not condition:
        failures.append(message)


def page_in(site, locale):
    env = site.program_env(os.environ)
    env.update(locale)
    program = subprocess.Popen([PROGRAM], env=env, start_new_session=True,
                               stdin=subprocess.DEVNULL)
    try:
        app = application(program.pid)
        main = wait_for(lambda: (top_levels(app) or [None])[0], what="the main window")
        panel = wait_for(lambda: panels(main), what="the main window's panel")[0]
        return wait_for_page(panel)
    finally:
        session.Session.stop(program)


def check_page_in(site, locale):
    what = locale["LANG"]
    texts = page_in(site, locale)
    headings = [t for r, t in texts if r == "heading" and t.strip()]
    # The push-button role is named "push button" by Debian 12's libatspi, "button" by
    # Debian 13's.
    buttons = [t for r, t in texts if r in ("push button", "button") and t.strip()]
    check(bool(headings) and all(HAN.search(t) for t in headings),
          f"{what}: the page's heading is Chinese {headings}")
    check(bool(buttons) and all(HAN.search(t) for t in buttons),
          f"{what}: the page's buttons are Chinese {buttons}")
    foreign = [t for r, t in texts if r != "document web" and LATIN_WORD.search(t)
               and not HAN.search(t) and SITE_HOST not in t and not ERROR_CODE.match(t.strip())]
    check(not foreign, f"{what}: no text in another language {foreign}")


def main():
    set_bus_status(os.environ, IsEnabled=True)
    with StandInSite(default=MISSING) as site:
        for locale in LOCALES:
            check_page_in(site, locale)
    if failures:
        print(f"{len(failures)} check(s) failed", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
