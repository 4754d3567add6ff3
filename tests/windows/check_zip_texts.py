#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks that the texts which must travel with the program and its DLLs are in the Windows
zip (the installer installs the zip's folder, file by file):

    check_zip_texts.py --copying COPYING --version V --site-host HOST [--leave-out NAME] <zip>

README.txt says what the program is, how to start it (the zip's magcalc.exe, the installer's
Start-menu entry) and where its web page is; COPYING is the program's licence; licenses/
holds Qt's LGPL, the copyright record of the Qt source with its bundled libraries, the GCC
runtime's exception and winpthreads' licence, and NOTICE.txt, which names every DLL of the
zip with its licence and source, Qt by the version the Qt DLLs carry. Windows line ends
throughout. --leave-out NAME checks the checker: the text NAME (a path inside the folder) is
taken out of the zip's contents, and the exit status is 0 only when that is reported.
"""
import argparse
import re
import sys
import tempfile
import zipfile

import pefile

TEXTS = {
    # name: phrases it must hold
    "README.txt": ["magcalc.exe", "变压器漏感估算", "uninstall.exe", "COPYING", "licenses\\NOTICE.txt"],
    "COPYING": [],
    "licenses/NOTICE.txt": ["GNU Lesser General Public License version 3", "qt6-base",
                            "Independent JPEG Group", "The FreeType Project",
                            "GCC Runtime Library Exception", "qt6-charts",
                            "Qt-Charts-copyright.txt"],
    "licenses/Qt-LGPL-3.0.txt": ["GNU LESSER GENERAL PUBLIC LICENSE", "Version 3, 29 June 2007"],
    "licenses/Qt-third-party.txt": ["src/3rdparty/libjpeg", "src/3rdparty/freetype",
                                    "src/3rdparty/libpng", "src/3rdparty/harfbuzz-ng"],
    "licenses/Qt-Charts-copyright.txt": ["qtcharts-everywhere-src", "License: GPL-3+"],
    "licenses/GCC-runtime.txt": ["GCC RUNTIME LIBRARY EXCEPTION", "Version 3.1",
                                 "1. Grant of Additional Permission.",
                                 "2. No Weakening of GCC Copyleft."],
    "licenses/winpthreads.txt": ["mingw-w64-libraries/winpthreads", "Permission is hereby granted"],
}


def product_version(data):
    """The ProductVersion text of a DLL's version resource."""
    pe = pefile.PE(data=data)
    for info in getattr(pe, "FileInfo", []):
        for entry in info:
            if entry.Key == b"StringFileInfo":
                for table in entry.StringTable:
                    value = table.entries.get(b"ProductVersion")
                    if value:
                        return value.decode()
    return None


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--copying", required=True)
    parser.add_argument("--version", required=True)
    parser.add_argument("--site-host", required=True)
    parser.add_argument("--leave-out", default="")
    parser.add_argument("zip")
    args = parser.parse_args()

    problems = []
    with zipfile.ZipFile(args.zip) as archive:
        names = [n for n in archive.namelist() if not n.endswith("/")]
        top = names[0].split("/")[0]
        members = {n[len(top) + 1:]: n for n in names}
        if args.leave_out:
            if args.leave_out not in members:
                print(f"{args.leave_out} is not in the zip", file=sys.stderr)
                return 1
            del members[args.leave_out]
        texts = {}
        for name, phrases in TEXTS.items():
            if name not in members:
                problems.append(f"no {name} in the zip")
                continue
            data = archive.read(members[name])
            if re.search(rb"(?<!\r)\n", data):
                problems.append(f"{name} has lines without Windows line ends")
            text = data.decode("utf-8-sig").replace("\r\n", "\n")
            texts[name] = text
            flowing = " ".join(text.split())  # phrases may wrap
            for phrase in phrases:
                if phrase not in flowing:
                    problems.append(f"{name} does not say {phrase!r}")
        dlls = sorted({n.split("/")[-1] for n in members if n.lower().endswith(".dll")})
        qt_core = archive.read(members["Qt6Core.dll"]) if "Qt6Core.dll" in members else None

    if "COPYING" in texts:
        with open(args.copying, encoding="utf-8") as f:
            if texts["COPYING"] != f.read():
                problems.append("COPYING is not the program's licence")
    if "README.txt" in texts:
        for phrase in (args.version, args.site_host):
            if phrase not in texts["README.txt"]:
                problems.append(f"README.txt does not say {phrase!r}")
    notice = texts.get("licenses/NOTICE.txt")
    if notice is not None:
        for dll in dlls:
            if dll not in notice:
                problems.append(f"licenses/NOTICE.txt does not name {dll}")
        if qt_core is not None:
            qt = ".".join((product_version(qt_core) or "?").split(".")[:3])
            if f"Qt {qt}," not in notice:
                problems.append(f"licenses/NOTICE.txt does not name Qt {qt}, the version of Qt6Core.dll")

    for p in problems:
        print(p)
    if args.leave_out:
        reported = any(args.leave_out in p for p in problems)
        print(f"{args.leave_out} left out: " + ("reported" if reported else "NOT reported"))
        return 0 if reported else 1
    if not problems:
        print(f"{len(TEXTS)} texts, {len(dlls)} DLLs named in licenses/NOTICE.txt")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
