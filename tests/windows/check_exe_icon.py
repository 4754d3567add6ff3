#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks that magcalc.exe in the Windows zip carries the program's icon.

    check_exe_icon.py <zip file>

Windows shows an executable's first icon group for the file, and Qt gives the windows the
icon group IDI_ICON1. Both must be the icon drawn at build time: the group's pictures (read
out with icoutils' wrestool) are those of magcalc.ico beside the program, size by size.
"""
import os
import struct
import subprocess
import sys
import tempfile
import zipfile


def entries(ico):
    """(width, height, picture bytes) of every picture in an icon file."""
    reserved, kind, count = struct.unpack_from("<HHH", ico, 0)
    if reserved != 0 or kind != 1 or count == 0:
        raise ValueError("not an icon file")
    result = []
    for i in range(count):
        w, h, _, _, _, _, size, offset = struct.unpack_from("<BBBBHHII", ico, 6 + 16 * i)
        result.append((w or 256, h or 256, ico[offset:offset + size]))
    return result


def main():
    with tempfile.TemporaryDirectory() as folder, zipfile.ZipFile(sys.argv[1]) as archive:
        names = archive.namelist()
        exe = next(n for n in names if n.endswith("/magcalc.exe"))
        ico = next(n for n in names if n.endswith("/magcalc.ico"))
        archive.extract(exe, folder)
        wanted = entries(archive.read(ico))
        listing = subprocess.run(["wrestool", "-l", os.path.join(folder, exe)],
                                 check=True, capture_output=True, text=True).stdout
        groups = [line for line in listing.splitlines() if "type=group_icon" in line]
        if not groups or "--name='IDI_ICON1'" not in groups[0]:
            print("the executable's first icon group is not IDI_ICON1:\n" + listing)
            return 1
        carried = subprocess.run(["wrestool", "-x", "-t14", "--name=IDI_ICON1",
                                  os.path.join(folder, exe)], check=True, capture_output=True).stdout
        got = entries(carried)
    if [(w, h) for w, h, _ in got] != [(w, h) for w, h, _ in wanted]:
        print(f"sizes {[(w, h) for w, h, _ in got]}, magcalc.ico has {[(w, h) for w, h, _ in wanted]}")
        return 1
    for (w, h, a), (_, _, b) in zip(got, wanted):
        if a != b:
            print(f"the {w}x{h} picture differs from magcalc.ico's")
            return 1
    print(f"IDI_ICON1 holds magcalc.ico's {len(got)} pictures")
    return 0


if __name__ == "__main__":
    sys.exit(main())
