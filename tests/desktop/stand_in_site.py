# SPDX-License-Identifier: GPL-3.0-or-later
"""A stand-in for the maker's site on 127.0.0.1, started and ended by a test.

The program asks for its pages at the site's real name; the test starts it with the engine's
own proxy switch (`program_env()`), so that every page request comes here, whatever the name.
The site serves the pages the test gives it by path (the rest: a plain Chinese page, or the
answer given as default), keeps
every request it was sent (a page reports its answers with fetch("/report?name=value")), and
can be out of reach (`stop()`: connections refused) and come up again on the same port.
"""

import http.server
import socket
import threading
import time
import urllib.parse

DEFAULT_PAGE = ("<html lang='zh-CN'><head><meta charset='utf-8'><title>磁性元件</title></head>"
                "<body><h1>磁性元件选型</h1><p>输入参数后查询合适的磁芯。</p></body></html>")


# The answer of a site that has no such page, with nothing in it: the engine shows its own page
# (a heading, the address, the error code, a reload button).
MISSING = (404, "", "text/html")


class StandInSite:
    def __init__(self, default=None):
        self.default = default or (200, DEFAULT_PAGE, "text/html; charset=utf-8")
        self.pages = {}          # path -> (status, body, content type)
        self.requests = []       # "path?query" of every request, in order
        self._lock = threading.Lock()
        probe = socket.socket()
        probe.bind(("127.0.0.1", 0))
        self.port = probe.getsockname()[1]
        probe.close()
        self._server = None
        self._thread = None

    # Serving ------------------------------------------------------------------------------
    def start(self):
        if self._server:
            return
        site = self

        class Handler(http.server.BaseHTTPRequestHandler):
            protocol_version = "HTTP/1.0"

            def log_message(self, *args):
                pass

            def do_GET(self):
                target = self.path
                if target.startswith("http://") or target.startswith("https://"):
                    parts = urllib.parse.urlsplit(target)
                    target = parts.path + ("?" + parts.query if parts.query else "")
                with site._lock:
                    site.requests.append(target)
                    page = site.pages.get(target.split("?", 1)[0])
                status, body, kind = page or site.default
                data = body.encode("utf-8")
                self.send_response(status)
                self.send_header("Content-Type", kind)
                self.send_header("Content-Length", str(len(data)))
                self.send_header("Cache-Control", "no-store")
                self.end_headers()
                self.wfile.write(data)

        for _ in range(50):
            try:
                self._server = http.server.ThreadingHTTPServer(("127.0.0.1", self.port), Handler)
                break
            except OSError:  # the port is being let go of
                time.sleep(0.1)
        else:
            raise RuntimeError(f"the stand-in site cannot serve on port {self.port}")
        self._server.daemon_threads = True
        self._thread = threading.Thread(target=self._server.serve_forever, daemon=True)
        self._thread.start()

    def stop(self):
        if self._server:
            self._server.shutdown()
            self._server.server_close()
            self._server = None

    def __enter__(self):
        self.start()
        return self

    def __exit__(self, *exc):
        self.stop()
        return False

    # For the test -------------------------------------------------------------------------
    def set_page(self, path, body, status=200, kind="text/html; charset=utf-8"):
        with self._lock:
            self.pages[path] = (status, body, kind)

    def requested(self, prefix):
        with self._lock:
            return [r for r in self.requests if r.startswith(prefix)]

    def report(self, name):
        """The value a page reported under name, else None."""
        for r in self.requested("/report?"):
            values = urllib.parse.parse_qs(r.split("?", 1)[1])
            if name in values:
                return values[name][0]
        return None

    def program_env(self, env, extra_switches=""):
        """The environment for the program, its pages coming from here."""
        env = dict(env)
        switches = env.get("QTWEBENGINE_CHROMIUM_FLAGS", "")
        env["QTWEBENGINE_CHROMIUM_FLAGS"] = " ".join(
            s for s in (switches, f"--proxy-server=http://127.0.0.1:{self.port}", extra_switches) if s)
        return env
