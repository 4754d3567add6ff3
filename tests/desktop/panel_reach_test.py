#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Whether the web engine starts for the main window's panel, on the real program on an X desktop.

Runs inside session.py --x11 --wm openbox. The program asks whether its site answers before it
starts the engine; the site is a stand-in on 127.0.0.1 (stand_in_site.py), reached through the
engine's proxy switch, a proxy variable or not at all. Names resolve slowly or not at all
through a resolver preloaded into the program (MAGCALC_TEST_NAMES_MODULE, test_names.cpp), so
that no name server is asked. In each case: what the panel came to (its log), which processes
run, and whether the browser module and Qt WebEngine are mapped (/proc/PID/maps):
- the site answering: the page, the engine's processes, the module mapped;
- an unknown name, a closed port, a proxy variable naming a closed port: the notice, one
  process, nothing of the engine mapped, no request at the site;
- the proxy's name resolving slowly, within the panel's time limit: the page without the
  notice; beyond it: the notice first, with nothing of the engine mapped, then the page;
- the site coming up while the notice shows: the page once the window is shown again.
"""

import os
import subprocess
import sys
import threading
import time

import desktop
from atspi_tree import command_line, process_tree
from session import wait_for
from stand_in_site import StandInSite

SITE_HOST = os.environ.get("MAGCALC_SITE_HOST", "www.ostrell.example")
NAMES_MODULE = os.environ["MAGCALC_TEST_NAMES_MODULE"]
NOTICE_AFTER_S = 3.0  # the panel's time limit


class Program:
    """The program started with its panel's log on, the log's lines kept as they come."""

    def __init__(self, env):
        env = dict(env, QT_LOGGING_RULES="magcalc.web.debug=true", LD_PRELOAD=NAMES_MODULE)
        self.lines = []
        self._lock = threading.Lock()
        self.process = desktop.start(env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                     text=True, errors="replace")
        self.started = time.monotonic()
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for line in self.process.stderr:
            with self._lock:
                self.lines.append((time.monotonic() - self.started, line.rstrip()))

    def seen(self, text):
        """When (seconds after the start) a line with text was logged, else None."""
        with self._lock:
            return next((t for t, line in self.lines if text in line), None)

    def wait(self, text, timeout=60):
        return wait_for(lambda: self.seen(text) is not None, timeout=timeout,
                        what=f"{text!r} in the log:\n{self.log()}") and self.seen(text)

    def log(self):
        with self._lock:
            return "\n".join(f"{t:7.2f} {line}" for t, line in self.lines)

    def engine_mapped(self):
        """The mapped files of the browser module and Qt WebEngine."""
        with open(f"/proc/{self.process.pid}/maps") as f:
            return sorted({line.split()[-1] for line in f
                           if "magcalc_browser" in line or "WebEngine" in line})

    def processes(self):
        return process_tree(self.process.pid)

    def engine_processes(self):
        return [p for p in self.processes()
                if any("QtWebEngineProcess" in a for a in command_line(p)[:1])]

    def stop(self):
        desktop.stop(self.process)
        self.process.stderr.close()


def ends_with_the_page(t, program, site, case):
    program.wait("-> shown", timeout=90)
    mapped = program.engine_mapped()
    t.check(bool(mapped), f"{case}: the page shown, the browser module is mapped")
    engine = safe(lambda: wait_for(program.engine_processes, timeout=10), [])
    t.check(bool(engine), f"{case}: the page shown, the engine's processes run")
    t.check(bool(site.requested("/html/findtransformer.asp")),
            f"{case}: the page was asked of the site")


def ends_with_the_notice(t, program, site, asked, case):
    when = program.wait("-> site out of reach", timeout=30)
    t.check(when < 20, f"{case}: the notice comes without a wait for the engine ({when:.1f} s)")
    t.check(asked in program.log(),
            f"{case}: the panel asked what the engine would have connected to ({asked})")
    # Longer than the engine would take to start and load the page.
    time.sleep(3)
    mapped = program.engine_mapped()
    t.check(mapped == [], f"{case}: out of reach, nothing of the engine is mapped: {mapped}")
    processes = program.processes()
    t.check(processes == [program.process.pid],
            f"{case}: out of reach, the program runs as one process: {processes}")
    t.check(program.seen("starting the engine") is None,
            f"{case}: out of reach, the engine is not started")
    t.check(site.requested("/") == [], f"{case}: nothing was asked of the site")


def safe(f, default):
    try:
        return f()
    except TimeoutError:
        return default


# name, how the program is told of the stand-in site, resolver rules, whether the site serves,
# what the panel ends with, what it asks
CASES = [
    ("reachable", "switch", "", True, "page", "proxy 127.0.0.1:{port}"),
    ("unknown name", "none", f"{SITE_HOST}=unknown", True, "notice", f"site {SITE_HOST}:80"),
    ("closed port", "switch", "", False, "notice", "proxy 127.0.0.1:{port}"),
    ("proxy variable, closed port", "variable", f"{SITE_HOST}=unknown", False, "notice",
     "proxy 127.0.0.1:{port}"),
    ("proxy resolving slowly, in time", "switch localhost", "localhost=1200", True, "page",
     "proxy localhost:{port}"),
    ("proxy resolving slowly, late", "switch localhost", "localhost=6000", True, "late page",
     "proxy localhost:{port}"),
]


def environment(env, site, how, names):
    env = {k: v for k, v in env.items() if k.lower() not in ("http_proxy", "all_proxy")}
    env["MAGCALC_TEST_NAMES"] = names
    if how == "switch":
        return site.program_env(env)
    if how == "switch localhost":
        return dict(env, QTWEBENGINE_CHROMIUM_FLAGS=f"--proxy-server=http://localhost:{site.port}")
    if how == "variable":
        return dict(env, http_proxy=f"http://127.0.0.1:{site.port}")
    return env


class PanelReach(desktop.DesktopTest):
    def test_cases(self):
        for case, how, names, serving, ends, asked in CASES:
            site = StandInSite()
            if serving:
                site.start()
            program = Program(environment(os.environ, site, how, names))
            try:
                asked = asked.format(port=site.port)
                if ends == "notice":
                    ends_with_the_notice(self, program, site, asked, case)
                    continue
                if ends == "late page":
                    when = program.wait("the notice meanwhile", timeout=30)
                    self.check(when < NOTICE_AFTER_S + 2,
                               f"{case}: the notice once the time limit is over ({when:.1f} s)")
                    mapped = program.engine_mapped()
                    self.check(mapped == [] and program.engine_processes() == [],
                               f"{case}: while the panel still asks, nothing of the engine runs:"
                               f" {mapped}")
                ends_with_the_page(self, program, site, case)
                self.check(asked + " answered" in program.log(),
                           f"{case}: {asked} answered before the engine started")
                if ends == "page":
                    self.check(program.seen("the notice meanwhile") is None,
                               f"{case}: an answer in time shows no notice")
            except TimeoutError as e:
                self.check(False, f"{case}: {e}")
            finally:
                program.stop()
                site.stop()

    def test_the_site_coming_up_later(self):
        case = "the site coming up later"
        site = StandInSite()  # not serving yet: connections to its port are refused
        program = Program(environment(os.environ, site, "switch", ""))
        try:
            ends_with_the_notice(self, program, site, f"proxy 127.0.0.1:{site.port}", case)
            site.start()
            # The window minimised and shown again: the panel asks at once, and the page takes
            # the notice's place.
            window = desktop.x_window(os.environ, desktop.MAIN)
            desktop.xdotool(os.environ, "windowminimize", "--sync", window)
            time.sleep(0.5)
            desktop.xdotool(os.environ, "windowactivate", "--sync", window)
            program.wait("trying the site again", timeout=30)
            ends_with_the_page(self, program, site, case)
        except TimeoutError as e:
            self.check(False, f"{case}: {e}")
        finally:
            program.stop()
            site.stop()


if __name__ == "__main__":
    sys.exit(desktop.main())
