# SPDX-License-Identifier: GPL-3.0-or-later
"""What a screen reader sees of the program over the accessibility bus.

Shared by the atspi_*, panel_a11y_* and panel_locale_* tests: letting the bus deliver its
events, walking the tree, finding the program among the bus's applications, its windows and
their web panels, the texts of a panel's page, focus events, and the processes below the
program.
"""

import os
import re
import subprocess
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

from session import wait_for  # noqa: E402

PANEL_NAME = "网站页面"
HAN = re.compile("[\u4e00-\u9fff]")

# Generous: a loaded two-core machine starts the engine and its processes slowly.
PAGE_TIMEOUT = 90.0


def pump(seconds=0.0):
    """Lets the bus deliver events for a while (at least one round)."""
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while True:
        while context.pending():
            context.iteration(False)
        if time.monotonic() >= end:
            return
        time.sleep(0.02)


def safe(call, default=None):
    try:
        return call()
    except GLib.Error:
        return default


def children(acc):
    count = safe(acc.get_child_count, 0) or 0
    out = []
    for i in range(count):
        child = safe(lambda: acc.get_child_at_index(i))
        if child is not None:
            out.append(child)
    return out


def descendants(acc, depth=40):
    todo = [(acc, 0)]
    while todo:
        a, d = todo.pop()
        yield a
        if d < depth:
            todo.extend((c, d + 1) for c in reversed(children(a)))


def role(acc):
    return safe(acc.get_role_name, "") or ""


def name(acc):
    return safe(acc.get_name, "") or ""


def application(pid, timeout=60.0):
    """The program's application on the bus."""
    def find():
        desktop = Atspi.get_desktop(0)
        for app in children(desktop):
            if safe(app.get_process_id) == pid:
                return app
        return None
    return wait_for(find, timeout=timeout, interval=0.2, what="the program on the accessibility bus")


def top_levels(app):
    return children(app)


def panels(window):
    """The window's web panels (the outermost of the accessibles that carry the panel's name)."""
    def outermost(a):
        parent = safe(a.get_parent)
        return parent is None or name(parent) != PANEL_NAME
    return [a for a in descendants(window) if name(a) == PANEL_NAME and outermost(a)]


def page_document(panel):
    return next((a for a in descendants(panel) if role(a) == "document web"), None)


def page_texts(document):
    """The texts a screen reader reads in a page: (role, name or text) of every element."""
    out = []
    for a in descendants(document):
        text = name(a)
        if not text and "Text" in (safe(a.get_interfaces, []) or []):
            text = safe(lambda: Atspi.Text.get_text(a, 0, -1), "") or ""
        out.append((role(a), text))
    return out


def wait_for_page(panel, timeout=PAGE_TIMEOUT):
    """Waits until the panel's page shows a heading; returns its texts."""
    def loaded():
        document = page_document(panel)
        if document is None:
            return None
        texts = page_texts(document)
        if any(r == "heading" and t.strip() for r, t in texts):
            return texts
        return None
    return wait_for(loaded, timeout=timeout, interval=0.5, what="the panel's page to be readable")


def inside(acc, ancestor_test, limit=60):
    a = acc
    for _ in range(limit):
        if a is None:
            return False
        if ancestor_test(a):
            return True
        a = safe(a.get_parent)
    return False


def in_panel(acc):
    return inside(acc, lambda a: name(a) == PANEL_NAME or role(a) == "document web")


class FocusEvents:
    """Every accessible that gains the focus, as (accessible, role, name), in order."""

    def __init__(self):
        self.events = []
        self._listener = Atspi.EventListener.new(self._on)
        self._listener.register("object:state-changed:focused")

    def _on(self, event):
        if event.detail1:
            self.events.append((event.source, role(event.source), name(event.source)))

    def take(self):
        pump()
        out, self.events = self.events, []
        return out

    def until(self, wanted, timeout=30.0):
        """The focus events up to the first on a control named wanted (all of them, if none
        comes in time). Waiting for the name, not for a count of events, keeps a late event of
        an earlier move from passing for this one on a slow machine."""
        end = time.monotonic() + timeout
        events = []
        while time.monotonic() < end:
            pump(0.02)
            events += self.take()
            for i, (_, _, n) in enumerate(events):
                if n == wanted:
                    return events[:i + 1]
        return events

    def close(self):
        self._listener.deregister("object:state-changed:focused")


def screen_centre(acc):
    r = acc.get_extents(Atspi.CoordType.SCREEN)
    return r.x + r.width // 2, r.y + r.height // 2


# The web engine's processes ---------------------------------------------------------------
def process_tree(pid):
    parents = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open(f"/proc/{entry}/stat") as f:
                    parents[int(entry)] = int(f.read().rsplit(")", 1)[1].split()[1])
            except OSError:
                pass
    tree, todo = [], [pid]
    while todo:
        p = todo.pop()
        tree.append(p)
        todo.extend(c for c, parent in parents.items() if parent == p)
    return tree


def command_line(pid):
    try:
        with open(f"/proc/{pid}/cmdline", "rb") as f:
            return [a.decode(errors="replace") for a in f.read().split(b"\0") if a]
    except OSError:
        return []


def set_bus_status(env, **properties):
    """Sets org.a11y.Status properties (IsEnabled, ScreenReaderEnabled) on the session's bus."""
    for prop, value in properties.items():
        subprocess.run(["gdbus", "call", "--session", "--dest", "org.a11y.Bus",
                        "--object-path", "/org/a11y/bus", "--method",
                        "org.freedesktop.DBus.Properties.Set", "org.a11y.Status", prop,
                        "<true>" if value else "<false>"], env=env, check=True,
                       stdout=subprocess.DEVNULL)
