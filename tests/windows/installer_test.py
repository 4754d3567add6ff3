#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The installer as an administrator deploys it and a user meets it, under wine, in a wine
prefix of its own (a Windows on which magcalc never was):

    installer_test.py --wine WINE --version V --zip ZIP <installer>

1. Installed silently (/S): the program folder under Program Files holds the zip's folder,
   file by file the same, and the uninstaller; the Start-menu shortcut for every user leads
   to the installed magcalc.exe; the entry of Settings > Apps has its values.
2. Started through its shortcut, the installed program shows its main window, with the
   caption and the client size of its layout, and ends when asked to. On a desktop at 192 dpi
   (200 %) the window is twice the size and its logo the one with twice the pixels.
   Installed once more over itself (as a new version is), all of it is the same.
3. Uninstalled silently (/S): nothing of it is left: no file or folder of the prefix's drive
   that was not there before, no registry key that was not there before, no shortcut; but
   the files a user put into the program folder stay, and the folders that hold them.

Runs its own X server, without a window manager (wine draws the frames).
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import zipfile

CAPTION = "变压器漏感估算"
DISPLAY_NAME = "变压器漏感估算 (magcalc)"
PUBLISHER = "magcalc developers"
UNINSTALL_KEY = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\magcalc"
INSTALL_DIR = r"C:\Program Files\magcalc"
SHORTCUT = "ProgramData/Microsoft/Windows/Start Menu/Programs/" + CAPTION + ".lnk"
CLIENT = (343, 600)  # 5145 x 9000 twips at 15 twips a pixel
# Where wine and Windows keep what they write for themselves while programs run.
OWN_CHURN = re.compile(r"^\./(windows/temp|users/[^/]+/(Temp|AppData/Local/Temp))(/|$)", re.I)
REGISTRY_ROOTS = [r"HKLM\Software", r"HKCU\Software"]


class Failure(Exception):
    pass


class Prefix:
    def __init__(self, wine, folder):
        self.wine = wine
        self.wineserver = os.path.join(os.path.dirname(wine), "wineserver")
        self.path = os.path.join(folder, "prefix")
        self.drive = os.path.join(self.path, "drive_c")
        self.env = dict(os.environ, WINEPREFIX=self.path, HOME=folder, WINEDEBUG="-all",
                        LC_ALL="C.UTF-8",
                        # No Mono, no Gecko, and no desktop menu entries made from shortcuts.
                        WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d")
        self.env.pop("WINEPATH", None)

    def run(self, *args, check=True, timeout=120):
        # No pipes: a program started through "start" would hold them open while it runs.
        return subprocess.run([self.wine, *args], env=self.env, stdin=subprocess.DEVNULL,
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                              timeout=timeout, check=check)

    def wait(self):
        """Until every program of the prefix has ended (the installer's and uninstaller's
        copies of themselves included)."""
        subprocess.run([self.wineserver, "-w"], env=self.env, timeout=300, check=True)

    def kill(self):
        subprocess.run([self.wineserver, "-k"], env=self.env, capture_output=True)

    def unix(self, windows_path):
        assert windows_path[:3].upper() == "C:\\"
        return os.path.join(self.drive, *windows_path[3:].split("\\"))

    def files(self):
        result = set()
        for root, dirs, names in os.walk(self.drive):
            for name in dirs + names:
                rel = "./" + os.path.relpath(os.path.join(root, name), self.drive)
                if not OWN_CHURN.match(rel):
                    result.add(rel)
        return result

    def key_values(self, key):
        """The values of a registry key of the 64-bit view as {name: (type, value)}, or None
        when there is no such key."""
        with tempfile.TemporaryDirectory() as folder:
            out = os.path.join(folder, "key.reg")
            done = self.run("reg", "export", key, windows(out), "/reg:64", "/y", check=False)
            if done.returncode != 0 or not os.path.exists(out):
                return None
            text = open(out, "rb").read().decode("utf-16")
        values = {}
        for m in re.finditer(r'^"((?:[^"\\]|\\.)*)"=(dword:([0-9a-f]{8})|"((?:[^"\\]|\\.)*)")\s*$',
                             text, re.M):
            name = unescape(m.group(1))
            if m.group(3) is not None:
                values[name] = ("dword", int(m.group(3), 16))
            else:
                values[name] = ("sz", unescape(m.group(4)))
        return values

    def keys(self):
        """Every registry key name under the roots this program may write to."""
        result = set()
        with tempfile.TemporaryDirectory() as folder:
            for i, root in enumerate(REGISTRY_ROOTS):
                out = os.path.join(folder, f"{i}.reg")
                self.run("reg", "export", root, windows(out), "/reg:64", "/y")
                text = open(out, "rb").read().decode("utf-16")
                result.update(m.group(1) for m in re.finditer(r"^\[(.*)\]\s*$", text, re.M))
        return result


def start_x_server():
    """An X server of this test's own, tall enough for the main window at 200 %; DISPLAY
    names it from here on."""
    read, write = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1400x24",
                             "-nolisten", "tcp"], pass_fds=[write], stderr=subprocess.DEVNULL)
    os.close(write)
    with os.fdopen(read) as f:
        number = f.readline().strip()
    if not number:
        xvfb.kill()
        raise SystemExit("installer_test: Xvfb did not start")
    os.environ["DISPLAY"] = ":" + number
    return xvfb


def windows(unix_path):
    return "Z:" + unix_path.replace("/", "\\")


def unescape(s):
    return re.sub(r"\\(.)", r"\1", s)


def xdotool_window(name):
    out = subprocess.run(["xdotool", "search", "--name", f"^{name}$"], capture_output=True,
                         text=True).stdout.split()
    return out[0] if out else None


def window_size(window):
    info = subprocess.run(["xwininfo", "-id", window], capture_output=True, text=True,
                          check=True).stdout
    return (int(re.search(r"Width:\s*(\d+)", info).group(1)),
            int(re.search(r"Height:\s*(\d+)", info).group(1)))


def expect(condition, message, problems):
    if not condition:
        problems.append(message)


def check_installed(prefix, zip_path, version, problems):
    folder = prefix.unix(INSTALL_DIR)
    with zipfile.ZipFile(zip_path) as archive:
        members = [m for m in archive.namelist() if not m.endswith("/")]
        top = members[0].split("/")[0]
        wanted = {m[len(top) + 1:]: archive.read(m) for m in members}
    got = set()
    for root, _, names in os.walk(folder):
        for name in names:
            got.add(os.path.relpath(os.path.join(root, name), folder))
    expect(got == set(wanted) | {"uninstall.exe"},
           f"installed files differ from the zip's: missing {sorted(set(wanted) - got)}, "
           f"more {sorted(got - set(wanted) - {'uninstall.exe'})}", problems)
    for name, data in wanted.items():
        path = os.path.join(folder, name)
        if os.path.exists(path) and open(path, "rb").read() != data:
            problems.append(f"installed {name} is not the zip's")

    # The shortcut leads to the installed program.
    link = os.path.join(prefix.drive, SHORTCUT)
    if not os.path.isfile(link):
        problems.append(f"no Start-menu shortcut {SHORTCUT}")
    else:
        data = open(link, "rb").read()
        target = INSTALL_DIR + "\\magcalc.exe"
        expect(data[:4] == b"\x4c\x00\x00\x00", "the shortcut is not a shell link", problems)
        expect(target.encode("utf-16-le") in data or target.encode("ascii") in data,
               f"the shortcut does not lead to {target}", problems)

    values = prefix.key_values(UNINSTALL_KEY)
    if values is None:
        problems.append(f"no uninstall entry {UNINSTALL_KEY}")
        return
    size_kb = sum(os.path.getsize(os.path.join(r, n)) for r, _, ns in os.walk(folder) for n in ns) / 1024
    wanted_values = {
        "DisplayName": ("sz", DISPLAY_NAME),
        "DisplayVersion": ("sz", version),
        "Publisher": ("sz", PUBLISHER),
        "DisplayIcon": ("sz", INSTALL_DIR + "\\magcalc.exe,0"),
        "InstallLocation": ("sz", INSTALL_DIR),
        "UninstallString": ("sz", f'"{INSTALL_DIR}\\uninstall.exe"'),
        "QuietUninstallString": ("sz", f'"{INSTALL_DIR}\\uninstall.exe" /S'),
        "NoModify": ("dword", 1),
        "NoRepair": ("dword", 1),
    }
    for name, value in wanted_values.items():
        expect(values.get(name) == value, f"uninstall entry {name}: {values.get(name)}, not {value}",
               problems)
    kind, estimated = values.get("EstimatedSize", (None, 0))
    # The folder's size in kB, less the uninstaller, which is written after it is counted.
    expect(kind == "dword" and 0.9 * size_kb < estimated <= size_kb,
           f"uninstall entry EstimatedSize {estimated} kB, the folder has {size_kb:.0f} kB", problems)


def start_and_close(prefix, problems, scale, check_window):
    """Starts the installed program through its shortcut, runs check_window(window, width,
    height) on its main window and asks the program to close."""
    link = os.path.join(prefix.drive, SHORTCUT)
    if not os.path.isfile(link):
        return
    prefix.run("start", "/unix", link)
    window = None
    deadline = time.monotonic() + 30
    while window is None and time.monotonic() < deadline:
        window = xdotool_window(CAPTION)
        if window is None:
            time.sleep(0.1)
    if window is None:
        problems.append(f"no window named {CAPTION} within 30 s of starting the shortcut")
        return
    width, height = window_size(window)
    print(f"main window shown at {96 * scale} dpi: {width}x{height} with its frame")
    # Without a window manager wine draws the frame itself, inside the X window: the client
    # area plus a border and the caption bar, both as thick again at twice the resolution.
    client = (CLIENT[0] * scale, CLIENT[1] * scale)
    if client[0] <= width <= client[0] + 16 * scale and client[1] <= height <= client[1] + 48 * scale:
        check_window(window, width, height)
    else:
        problems.append(f"window {width}x{height} at {96 * scale} dpi: not the layout's "
                        f"{client[0]}x{client[1]} client area in a frame")
    # Asked to close (as at a log-off), the program ends, and with it the prefix's programs.
    prefix.run("taskkill", "/im", "magcalc.exe", check=False)
    try:
        prefix.wait()
    except subprocess.TimeoutExpired:
        problems.append("magcalc.exe did not end when asked to close")


def mean_difference(a, b):
    """ImageMagick's mean absolute difference of two pictures of one size, 0 to 1."""
    out = subprocess.run(["compare", "-metric", "MAE", a, b, "null:"], capture_output=True,
                         text=True).stderr
    return float(re.search(r"\(([0-9.e-]+)\)", out).group(1))


def check_logo_sharp(prefix, folder, window, width, height, problems):
    """At 192 dpi the logo on the screen is logo@2x.jpg, not logo.jpg stretched: the place
    of Image1 (344 x 91 pixels from 16 pixels left of the window's edge, 376 pixels down) in a
    picture of the window, against the same place of the one and of the other. Compared are
    their edges (the colours on the screen may shift a little, a stretched picture's edges
    are soft)."""
    border = (width - 2 * CLIENT[0]) // 2
    top = height - 2 * CLIENT[1] - border
    shot = os.path.join(folder, "window.png")
    installed = prefix.unix(INSTALL_DIR)

    def edges(name, source, *steps):
        out = os.path.join(folder, name + ".png")
        subprocess.run(["convert", source, *steps, "+repage", "-colorspace", "gray",
                        "-edge", "1", out], check=True)
        return out

    twice = edges("twice", os.path.join(installed, "logo@2x.jpg"), "-crop", "656x182+32+0")
    stretched = edges("stretched", os.path.join(installed, "logo.jpg"), "-filter", "Triangle",
                      "-resize", "200%", "-crop", "656x182+32+0")
    # Pictures of the window until the logo is painted (a busy machine may take a while).
    for _ in range(15):
        time.sleep(1)
        subprocess.run(["import", "-window", window, shot], check=True)
        shown = edges("shown", shot, "-crop", f"656x182+{border}+{top + 752}")
        to_twice, to_stretched = mean_difference(shown, twice), mean_difference(shown, stretched)
        if to_twice < 0.5 * to_stretched:
            break
    print(f"logo's edges at 192 dpi: {to_twice:.4f} from logo@2x.jpg's, "
          f"{to_stretched:.4f} from stretched logo.jpg's")
    expect(to_twice < 0.5 * to_stretched,
           f"the logo at 192 dpi is not logo@2x.jpg: its edges {to_twice:.4f} from that one's, "
           f"{to_stretched:.4f} from stretched logo.jpg's", problems)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--wine", required=True)
    parser.add_argument("--version", required=True)
    parser.add_argument("--zip", required=True)
    parser.add_argument("installer")
    args = parser.parse_args()

    folder = tempfile.mkdtemp()
    xvfb = start_x_server()
    prefix = Prefix(args.wine, folder)
    problems = []
    try:
        started = time.monotonic()
        prefix.run("wineboot", "--init")
        prefix.wait()
        files_before, keys_before = prefix.files(), prefix.keys()
        print(f"fresh prefix in {time.monotonic() - started:.0f} s")

        setup = os.path.join(folder, os.path.basename(args.installer))
        shutil.copy(args.installer, setup)
        # Installed, and installed once more over itself (as a new version is): the same
        # folder, shortcut and entry each time.
        for attempt in ("installed", "installed again"):
            done = prefix.run(setup, "/S")
            prefix.wait()
            if done.returncode != 0:
                raise Failure(f"the installer ended with status {done.returncode}")
            before = len(problems)
            check_installed(prefix, args.zip, args.version, problems)
            problems[before:] = [f"{attempt}: {p}" for p in problems[before:]]
        start_and_close(prefix, problems, 1, lambda *window: None)
        # The desktop at 192 dpi (200 %): the program, aware of it from its manifest, draws
        # its windows at twice the size and its logo from the file with twice the pixels.
        prefix.run("reg", "add", r"HKCU\Control Panel\Desktop", "/v", "LogPixels",
                   "/t", "REG_DWORD", "/d", "192", "/f")
        start_and_close(prefix, problems, 2,
                        lambda *window: check_logo_sharp(prefix, folder, *window, problems))
        os.remove(setup)

        # A file of the user's in the program folder and in one of its folders: the
        # uninstaller leaves them, and the folders holding them, and nothing else.
        own = [INSTALL_DIR + "\\my notes.txt", INSTALL_DIR + "\\licenses\\mine.txt"]
        for path in own:
            with open(prefix.unix(path), "w") as f:
                f.write("the user's own\n")

        uninstaller = INSTALL_DIR + "\\uninstall.exe"
        if not os.path.isfile(prefix.unix(uninstaller)):
            raise Failure(f"no {uninstaller}")
        done = prefix.run(uninstaller, "/S")
        prefix.wait()  # the uninstaller runs on from a copy of itself
        if done.returncode != 0:
            raise Failure(f"the uninstaller ended with status {done.returncode}")
        kept = {"./" + os.path.relpath(prefix.unix(p), prefix.drive) for p in own}
        kept |= {os.path.dirname(p) for p in kept}
        left = prefix.files() - files_before
        expect(left == kept, f"left after uninstalling: {sorted(left - kept)}; "
               f"of the user's, gone: {sorted(kept - left)}", problems)
        keys_left = sorted(prefix.keys() - keys_before)
        expect(not keys_left, f"registry keys left after uninstalling: {keys_left}", problems)
        expect(prefix.key_values(UNINSTALL_KEY) is None, "the uninstall entry is left", problems)
    except (Failure, subprocess.CalledProcessError, subprocess.TimeoutExpired) as e:
        problems.append(str(e))
    finally:
        prefix.kill()
        xvfb.terminate()
        xvfb.wait()
        shutil.rmtree(folder, ignore_errors=True)

    for p in problems:
        print(p, file=sys.stderr)
    if not problems:
        print("installed, started from its shortcut and uninstalled without a trace")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
