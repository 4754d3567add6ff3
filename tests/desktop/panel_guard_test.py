#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The web panel guarded against its page, on the real program on an X desktop.

Runs inside session.py --x11 --wm openbox --atspi. The program's pages come from a stand-in
site on 127.0.0.1 (stand_in_site.py); fake openers (xdg-open, gio, kde-open, the browsers...)
stand first on PATH and log whatever they are handed. Checks:
- clicks on links, new-window links and click handlers to addresses of other schemes (ssh:,
  smb:, mailto:, an unknown one...) reach no opener, while the site link outside the panel
  does reach one;
- a page alerting in a loop leaves a field usable, and closing the main window ends the
  program;
- as root without the sandbox turned off, no engine process runs and the panel shows its link
  saying why; for anyone else the page's process runs in the sandbox (seccomp filter, no new
  privileges);
- with the site out of reach the panel shows the notice (the address as a link), and the page
  once the site is up and the window is opened again.
"""

import os
import shutil
import stat
import subprocess
import sys
import tempfile
import time

import desktop
from atspi_tree import Atspi
from atspi_tree import (application, command_line, descendants, in_panel, name, panels, process_tree,
                        pump, role, safe, screen_centre, set_bus_status, top_levels)
from session import wait_for
from stand_in_site import StandInSite

OPENERS = ["xdg-open", "gio", "kde-open", "kde-open5", "kfmclient", "exo-open", "gnome-open",
           "gvfs-open", "mimeopen", "sensible-browser", "x-www-browser", "www-browser",
           "firefox", "firefox-esr", "chromium", "chromium-browser", "google-chrome"]


def check(t, condition, message):
    """One check of the test t, reported by what the user meets."""
    with t.subTest(message):
        t.assertTrue(condition, message)


class FakeOpeners:
    """A folder of openers that log what they are handed, to put first on PATH."""

    def __init__(self):
        self.folder = tempfile.mkdtemp(prefix="magcalc-openers-")
        self.log = os.path.join(self.folder, "opened.log")
        for opener in OPENERS:
            path = os.path.join(self.folder, opener)
            with open(path, "w") as f:
                f.write(f'#!/bin/sh\necho "{opener} $*" >> "{self.log}"\n')
            os.chmod(path, stat.S_IRWXU | stat.S_IRGRP | stat.S_IXGRP | stat.S_IROTH | stat.S_IXOTH)

    def env(self, env):
        env = dict(env)
        env["PATH"] = self.folder + os.pathsep + env.get("PATH", "")
        env["BROWSER"] = os.path.join(self.folder, "x-www-browser")
        return env

    def opened(self):
        try:
            with open(self.log) as f:
                return [line.strip() for line in f if line.strip()]
        except FileNotFoundError:
            return []

    def clear(self):
        with open(self.log, "w"):
            pass

    def remove(self):
        shutil.rmtree(self.folder, ignore_errors=True)


def main_window(program):
    app = application(program.pid)
    main = wait_for(lambda: (top_levels(app) or [None])[0], what="the main window")
    return app, main


def panel_of(window):
    return wait_for(lambda: panels(window), what=f"{name(window)}'s panel")[0]


def click_at(env, x, y):
    subprocess.run(["xdotool", "mousemove", str(x), str(y), "click", "1"], env=env, check=True)


def engine_processes(pid):
    return [p for p in process_tree(pid) if any("QtWebEngineProcess" in a for a in command_line(p)[:1])]


def link_in(panel):
    """The panel's link (its name: the address), or None while it shows a page."""
    for a in descendants(panel):
        if role(a) in ("label", "link") and "http://" in name(a):
            return a
    return None


def page_heading(panel):
    return next((name(a) for a in descendants(panel) if role(a) == "heading" and name(a)), None)


# Addresses of other schemes, each set off by one click: a link, a link for a new window, or
# a click handler. Every page reports the click to the site first, then the next case follows.
SCHEMES = [("ssh://user@127.0.0.1/", "link"), ("smb://127.0.0.1/share", "blank"),
           ("sftp://127.0.0.1/etc/passwd", "script"), ("ftp://127.0.0.1/file", "link"),
           ("irc://127.0.0.1/chan", "blank"), ("tel:+861234567", "script"),
           ("mailto:a@b.example", "link"), ("mailto:a@b.example", "blank"),
           ("foo:bar", "script"), ("foo:bar", "link"), ("ssh://127.0.0.1/", "blank"),
           ("file:///etc/passwd", "link"), ("view-source:http://127.0.0.1/", "script")]


def scheme_page(n):
    address, how = SCHEMES[n]
    fill = "position:fixed;left:0;top:0;width:100vw;height:100vh;display:block"
    report = f"fetch('/report?clicked={n}');"
    follow = f"setTimeout(function () {{ location.href = '/case{n + 1}'; }}, 700);"
    if how == "script":
        element = (f"<div style='{fill}' onclick=\"{report} location.href='{address}'; {follow}\">"
                   f"{how}</div>")
    else:
        target = " target='_blank'" if how == "blank" else ""
        element = (f"<a style='{fill}'{target} href='{address}' onclick=\"{report} {follow}\">"
                   f"{how}</a>")
    return f"<html><head><meta charset='utf-8'></head><body><h1>例{n}</h1>{element}</body></html>"


def check_other_schemes(t, s, env, openers):
    with StandInSite() as site:
        for n in range(len(SCHEMES)):
            site.set_page("/html/findtransformer.asp" if n == 0 else f"/case{n}", scheme_page(n))
        program = desktop.start(site.program_env(openers.env(env)))
        try:
            app, main = main_window(program)
            panel = panel_of(main)
            wait_for(lambda: page_heading(panel), timeout=90, what="the first case's page")
            x, y = screen_centre(panel)
            for n, (address, how) in enumerate(SCHEMES):
                try:
                    wait_for(lambda: page_heading(panel) == f"例{n}", timeout=30, what=f"case {n}")
                    pump(0.3)
                    click_at(s.env, x, y)
                    wait_for(lambda: site.requested(f"/report?clicked={n}"), timeout=20,
                             what=f"the click of case {n}")
                except TimeoutError as e:
                    check(t, False, f"{e} (after {SCHEMES[n - 1] if n else 'the start'})")
                    break
            time.sleep(1.5)
            check(t, len(site.requested("/report?clicked=")) == len(SCHEMES),
                  f"every case was clicked ({len(site.requested('/report?clicked='))})")
            check(t, openers.opened() == [],
                  f"no address of another scheme reached an opener: {openers.opened()}")
            # The site link outside the panel (the main window's logo) does reach one.
            # The logo, a link to the home page named as such.
            logo = next(a for a in descendants(main) if name(a) == "网站主页" and not in_panel(a))
            click_at(s.env, *screen_centre(logo))
            opened = wait_for(lambda: openers.opened(), timeout=20, what="the logo's opener")
            check(t, any("http://" in line for line in opened),
                  f"the site link outside the panel reaches the desktop's opener: {opened}")
        finally:
            desktop.stop(program)


def check_alert_loop(t, s, env):
    with StandInSite() as site:
        site.set_page("/html/findtransformer.asp",
                      "<html><body><h1>提示</h1><script>"
                      "setTimeout(function () { fetch('/report?looping=1');"
                      " for (;;) alert('x'); }, 300);</script></body></html>")
        program = desktop.start(site.program_env(env))
        try:
            app, main = main_window(program)
            wait_for(lambda: site.report("looping"), timeout=90, what="the page's alert loop")
            time.sleep(1)
            windows = sorted(name(w) for w in top_levels(app))
            check(t, windows == [name(main)], f"no dialog came up: the windows are {windows}")
            # A field takes keys: the first editable text of the window, typed into.
            field = next(a for a in descendants(main) if role(a) == "text" and not in_panel(a)
                         and safe(lambda: a.get_state_set().contains(Atspi.StateType.EDITABLE), False)
                         and safe(lambda: a.get_extents(0).width, 0) > 0)
            click_at(s.env, *screen_centre(field))
            subprocess.run(["xdotool", "key", "ctrl+a"], env=s.env, check=True)
            subprocess.run(["xdotool", "type", "--delay", "50", "4.5"], env=s.env, check=True)

            def typed():
                t = safe(lambda: Atspi.Text.get_text(field, 0, -1), "") or ""
                return t if t == "4.5" else None
            text = safe(lambda: wait_for(typed, timeout=10, what="the typed text"), None)
            check(t, text == "4.5", f"a field takes keys while the page alerts: "
                                 f"{safe(lambda: Atspi.Text.get_text(field, 0, -1), '')!r}")
            subprocess.run(["wmctrl", "-c", name(main)], env=s.env, check=True)
            try:
                code = program.wait(30)
                check(t, code == 0, f"closing the main window ends the program (code {code})")
            except subprocess.TimeoutExpired:
                check(t, False, "closing the main window ends the program")
        finally:
            desktop.stop(program)


def check_root_rule(t, s, env):
    with StandInSite() as site:
        env = site.program_env(env)
        root = os.geteuid() == 0
        if root:
            env.pop("QTWEBENGINE_DISABLE_SANDBOX", None)
        program = desktop.start(env)
        try:
            app, main = main_window(program)
            panel = panel_of(main)
            if root:
                link = wait_for(lambda: link_in(panel), timeout=30, what="the panel's link")
                description = safe(link.get_description, "") or ""
                check(t, "root" in description and "QTWEBENGINE_DISABLE_SANDBOX=1" in description,
                      f"as root the panel shows its link, saying why: {name(link)!r} {description!r}")
                time.sleep(3)
                check(t, engine_processes(program.pid) == [],
                      f"as root no engine process runs: {engine_processes(program.pid)}")
                check(t, not any("--no-sandbox" in command_line(p) for p in process_tree(program.pid)),
                      "as root nothing runs with --no-sandbox")
                check(t, site.requested("/html/") == [], "as root no page was fetched")
            else:
                wait_for(lambda: page_heading(panel), timeout=90, what="the page")
                renderers = [p for p in engine_processes(program.pid)
                             if "--type=renderer" in command_line(p)]
                check(t, bool(renderers), "the page has a process of its own")
                for p in renderers:
                    with open(f"/proc/{p}/status") as f:
                        status = dict(line.split(":", 1) for line in f if ":" in line)
                    check(t, status.get("Seccomp", "").strip() == "2" and
                          status.get("NoNewPrivs", "").strip() == "1",
                          f"the page's process is sandboxed (Seccomp {status.get('Seccomp', '?').strip()},"
                          f" NoNewPrivs {status.get('NoNewPrivs', '?').strip()})")
        finally:
            desktop.stop(program)


def open_from_selector(s, app, main, option_text, known):
    option = next(a for a in descendants(main)
                  if role(a) == "radio button" and option_text in name(a))
    click_at(s.env, *screen_centre(option))
    return wait_for(lambda: next((w for w in top_levels(app) if name(w) not in known
                                  and safe(lambda: w.get_state_set().contains(
                                      Atspi.StateType.SHOWING), False)),
                                 None),
                    timeout=60, interval=0.2, what=f"the window opened by {option_text}")


def check_site_out_of_reach(t, s, env):
    site = StandInSite()  # not serving yet: connections to its port are refused
    try:
        program = desktop.start(site.program_env(env))
        try:
            app, main = main_window(program)
            panel = panel_of(main)
            link = wait_for(lambda: link_in(panel), timeout=90, what="the notice")
            description = safe(link.get_description, "") or ""
            check(t, "findtransformer.asp" in name(link) and "无法访问" in description,
                  f"out of reach, the panel shows the notice: {name(link)!r} {description!r}")
            # What the panel hides is not on show for a screen reader.
            def hidden_page():
                return all(not safe(lambda: a.get_state_set().contains(Atspi.StateType.SHOWING), False)
                           for a in descendants(panel) if role(a) == "heading")
            try:
                wait_for(hidden_page, timeout=15)
            except TimeoutError:
                pass
            check(t, hidden_page(), f"and no page on show behind it: {page_heading(panel)!r}")
            conductor = desktop.SELECTOR_OPTIONS["Form3"]
            window = open_from_selector(s, app, main, conductor, {name(main)})
            other = panel_of(window)
            wait_for(lambda: link_in(other), timeout=60, what=f"{name(window)}'s notice")
            site.start()
            # Opened again, the window loads its page.
            subprocess.run(["wmctrl", "-c", name(window)], env=s.env, check=True)
            time.sleep(1)
            window = open_from_selector(s, app, main, conductor, {name(main)})
            other = panel_of(window)
            heading = wait_for(lambda: page_heading(other), timeout=60, what="the page once the site is up")
            check(t, bool(heading) and link_in(other) is None,
                  f"the site up and the window opened again, the page shows: {heading!r}")
        finally:
            desktop.stop(program)
    finally:
        site.stop()


class Desktop:
    """The desktop session.py started: its environment."""
    env = dict(os.environ)


class PanelGuard(desktop.DesktopTest):
    @classmethod
    def setUpClass(cls):
        set_bus_status(os.environ, IsEnabled=True)
        # As root the pages need the sandbox turned off by the user; only the root rule's own
        # check goes without.
        cls.pages = dict(Desktop.env, QTWEBENGINE_DISABLE_SANDBOX="1")

    def test_other_schemes_reach_no_opener(self):
        openers = FakeOpeners()
        self.addCleanup(openers.remove)
        check_other_schemes(self, Desktop, self.pages, openers)

    def test_an_alert_loop_blocks_nothing(self):
        check_alert_loop(self, Desktop, self.pages)

    def test_the_site_out_of_reach(self):
        check_site_out_of_reach(self, Desktop, self.pages)

    def test_root_gets_the_link(self):
        check_root_rule(self, Desktop, Desktop.env)


if __name__ == "__main__":
    sys.exit(desktop.main())
