# SPDX-License-Identifier: GPL-3.0-or-later
"""A real screen reader, Orca, listening to the program: what it says, from its own debug log.

Orca runs with a private home and preferences written here (speech through speech-dispatcher
and espeak-ng into ALSA's null device, debug log on, no braille, no tutorial messages); what it
speaks is every "SPEECH OUTPUT: '...'" line of its log. It must run inside the session bus
that carries the accessibility bus (session.py --atspi).
"""

import contextlib
import fcntl
import json
import os
import re
import shutil
import signal
import subprocess
import tempfile
import time

from session import die_with_parent, wait_for

# "SPEECH OUTPUT: 'text'", followed by the voice's settings or a voice's name, if any.
SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*?)'(?: ?[\[{<(].*| voice=.*)?$")


# Qt's own switches that turn accessibility on whatever the desktop says.
ACCESSIBILITY_SWITCHES = ("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "QT_ACCESSIBILITY")


def untold(env):
    """env without Qt's accessibility switches: a program started with it learns only from
    the accessibility bus whether a screen reader is there."""
    return {k: v for k, v in env.items() if k not in ACCESSIBILITY_SWITCHES}


def _other_orcas():
    """Orca processes of this user, found as Orca itself finds them."""
    r = subprocess.run(["pgrep", "-u", str(os.getuid()), "-x", "orca"], capture_output=True,
                       text=True)
    return r.stdout.split()


def _settings():
    general = {
        "enableSpeech": True,
        "speechServerFactory": "orca.speechdispatcherfactory",
        "speechServerInfo": None,
        "enableBraille": False,
        "enableBrailleMonitor": False,
        "enableSound": False,
        "enableTutorialMessages": False,
        "enableMnemonicSpeaking": False,
        "enablePositionSpeaking": False,
        "enableEchoByCharacter": False,
        "enableKeyEcho": False,
        "enablePrintableKeys": False,
        "enableModifierKeys": False,
        "enableFunctionKeys": False,
        "enableActionKeys": False,
        "enableNavigationKeys": False,
        "enableDiacriticalKeys": False,
        "enableEchoByWord": False,
        "enableEchoBySentence": False,
        "onlySpeakDisplayedText": False,
        "speechVerbosityLevel": 1,
        "firstStart": False,
        "profile": ["Default", "default"],
        "activeProfile": ["Default", "default"],
        "startingProfile": ["Default", "default"],
    }
    return {"general": general, "pronunciations": {}, "keybindings": {},
            "profiles": {"default": dict(general)}}


def _try_lock(f):
    try:
        fcntl.flock(f, fcntl.LOCK_EX | fcntl.LOCK_NB)
        return True
    except BlockingIOError:
        return False


class Orca:
    """Orca started in env (a session's environment); speech() reads what it said so far."""

    def __init__(self, env):
        self.home = tempfile.mkdtemp(prefix="magcalc-orca-")
        os.chmod(self.home, 0o700)
        prefs = os.path.join(self.home, "orca-prefs")
        config = os.path.join(self.home, ".config")
        runtime = os.path.join(self.home, "runtime")
        for d in (prefs, os.path.join(config, "speech-dispatcher"), runtime):
            os.makedirs(d, mode=0o700, exist_ok=True)
        with open(os.path.join(prefs, "user-settings.conf"), "w") as f:
            json.dump(_settings(), f)
        # Orca's debug log is written through a buffer and never flushed: the test reads it
        # as it grows, so it is opened again, line-buffered, as Orca loads its customizations.
        with open(os.path.join(prefs, "orca-customizations.py"), "w") as f:
            f.write("from orca import debug\n"
                    "if debug.debugFile:\n"
                    "    debug.debugFile.flush()\n"
                    "    debug.debugFile = open(debug.debugFile.name, 'a', buffering=1,\n"
                    "                           encoding='utf-8')\n")
        # Sound goes nowhere: ALSA's null device, reached by speech-dispatcher's espeak-ng.
        with open(os.path.join(self.home, ".asoundrc"), "w") as f:
            f.write("pcm.!default { type null }\nctl.!default { type hw card 0 }\n")
        with open(os.path.join(config, "speech-dispatcher", "speechd.conf"), "w") as f:
            f.write('AudioOutputMethod "alsa"\nDefaultModule espeak-ng\n'
                    'AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"\n'
                    'DefaultLanguage "zh"\nLogLevel 0\n')
        self.log = os.path.join(self.home, "orca-debug.out")
        self.env = untold(env)
        self.env.update(HOME=self.home, XDG_CONFIG_HOME=config, XDG_DATA_HOME=os.path.join(
            self.home, ".local", "share"), XDG_RUNTIME_DIR=runtime, XDG_CACHE_HOME=os.path.join(
            self.home, ".cache"))
        self.process = None
        self._read = 0

    def start(self, timeout=120.0, attempts=3):
        # Orca refuses to start while another Orca of the same user runs (another test on the
        # machine): this one waits its turn, and never ends the other. Two may still start
        # together; the one that gave way has ended without a word and tries again.
        # Test runs of this machine take turns through a lock held from start to stop.
        self._turn = open(os.path.join(tempfile.gettempdir(), f"magcalc-orca-{os.getuid()}.lock"), "w")
        wait_for(lambda: _try_lock(self._turn), timeout=600, interval=0.5,
                 what="another test's Orca to end")
        for attempt in range(attempts):
            wait_for(lambda: not _other_orcas(), timeout=300, interval=0.5,
                     what="another Orca of this user to end")
            self.process = subprocess.Popen(
                ["orca", "-u", os.path.join(self.home, "orca-prefs"),
                 "--debug-file", self.log],
                env=self.env, start_new_session=True, preexec_fn=die_with_parent,
                stdin=subprocess.DEVNULL,
                stdout=subprocess.DEVNULL, stderr=open(self.log + ".stderr", "w"))
            # Orca is ready once it has said it started ("Screen reader on"); on a loaded
            # machine that takes a while.
            wait_for(lambda: self._spoke() or self.process.poll() is not None,
                     timeout=timeout, interval=0.2, what="Orca to speak")
            if self._spoke():
                self.take()
                return
            if attempt + 1 == attempts:
                raise RuntimeError(f"Orca ended without speaking (exit {self.process.returncode})")
            time.sleep(1.0)

    def _spoke(self):
        return any(SPOKEN.search(l) for l in self._lines())

    def _lines(self):
        try:
            with open(self.log, encoding="utf-8", errors="replace") as f:
                return f.read().splitlines()
        except OSError:
            return []

    def take(self):
        """What Orca said since the last call, one utterance a row."""
        lines = self._lines()
        new, self._read = lines[self._read:], len(lines)
        return [m.group(1) for m in map(SPOKEN.search, new) if m]

    def listen(self, quiet=0.6, at_most=4.0, at_least=0.0):
        """What Orca says from now until it has been quiet for `quiet` seconds after its last
        utterance (or at_most seconds)."""
        said, start = [], time.monotonic()
        last = start
        while True:
            time.sleep(0.05)
            got = self.take()
            now = time.monotonic()
            if got:
                said += got
                last = now
            if now - start >= at_most:
                return said
            if now - start >= at_least and now - last >= quiet and (said or now - start >= 1.5):
                return said

    def stop(self):
        self._stop_orca()
        if getattr(self, "_turn", None):
            self._turn.close()  # gives the turn to the next test run
            self._turn = None

    def _stop_orca(self):
        if self.process and self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        # speech-dispatcher was started by Orca's client, with this home: end it too.
        for pid in self._own_processes():
            with contextlib.suppress(ProcessLookupError):
                os.kill(pid, signal.SIGTERM)

    def _own_processes(self):
        mark = f"HOME={self.home}".encode()
        out = []
        for entry in os.listdir("/proc"):
            if entry.isdigit():
                try:
                    with open(f"/proc/{entry}/environ", "rb") as f:
                        if mark in f.read().split(b"\0"):
                            out.append(int(entry))
                except OSError:
                    pass
        return out

    def cleanup(self):
        shutil.rmtree(self.home, ignore_errors=True)
