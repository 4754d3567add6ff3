#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks that the Windows zip holds every DLL its programs load.

    check-zip-dlls.py [--objdump PROGRAM] [--expect-missing DLL] <zip file>

Starts from every .exe in the zip, every Qt plugin and the program's own modules
(magcalc_*.dll: all of them are loaded at run time, so nothing imports them) and follows the import tables (objdump -p) from DLL to DLL. Each
imported DLL must be in the zip beside the executable, or be one of the DLLs every Windows
has. Prints what is missing and who imports it; exit status 1 when something is.
--expect-missing DLL checks the checker: the DLL is left out of the zip's contents, and the
exit status is 0 only when exactly that DLL is then reported missing.
"""
import argparse
import os
import re
import subprocess
import sys
import tempfile
import zipfile

# DLLs of Windows itself (Windows 10 and later), as the program, Qt and the mingw runtime
# import them. Names compare without case.
WINDOWS_DLLS = {
    "advapi32.dll", "authz.dll", "bcrypt.dll", "comctl32.dll", "comdlg32.dll", "crypt32.dll",
    "d3d9.dll", "d3d11.dll", "dwmapi.dll", "dwrite.dll", "dxgi.dll", "gdi32.dll", "imm32.dll",
    "kernel32.dll", "mpr.dll", "msvcrt.dll", "netapi32.dll", "ntdll.dll", "ole32.dll",
    "oleaut32.dll", "setupapi.dll", "shcore.dll", "shell32.dll", "shlwapi.dll", "user32.dll",
    "userenv.dll", "uxtheme.dll", "version.dll", "winmm.dll", "ws2_32.dll", "wtsapi32.dll",
}
# The API sets Windows resolves itself (api-ms-win-core-synch-l1-2-0.dll and the like).
API_SET = re.compile(r"^(api|ext)-ms-win-.*\.dll$")


def imports(objdump, path):
    out = subprocess.run([objdump, "-p", path], check=True, capture_output=True, text=True).stdout
    return [m.group(1) for m in re.finditer(r"^\s*DLL Name:\s*(\S+)", out, re.M)]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--objdump", default="x86_64-w64-mingw32-objdump")
    parser.add_argument("--expect-missing", default="")
    parser.add_argument("zip")
    args = parser.parse_args()
    if not os.path.isfile(args.zip):
        print(f"{args.zip}: no such zip (make windows makes it)", file=sys.stderr)
        return 1

    leave_out = args.expect_missing.lower()
    with tempfile.TemporaryDirectory() as folder, zipfile.ZipFile(args.zip) as archive:
        files = [m for m in archive.namelist() if not m.endswith("/")]
        members = [m for m in files if os.path.basename(m).lower() != leave_out]
        if leave_out and len(members) == len(files):
            print(f"{args.expect_missing} is not in the zip", file=sys.stderr)
            return 1
        for m in members:
            archive.extract(m, folder)
        exes = [m for m in members if m.lower().endswith(".exe")]
        if not exes:
            print("no executable in the zip", file=sys.stderr)
            return 1
        program_folder = os.path.dirname(exes[0])
        # Beside the executable: the DLLs the loader finds there, by name without case.
        beside = {os.path.basename(m).lower(): m for m in members
                  if os.path.dirname(m) == program_folder and m.lower().endswith(".dll")}
        plugins = [m for m in members
                   if m.lower().endswith(".dll") and (os.path.dirname(m) != program_folder
                                                     or os.path.basename(m).startswith("magcalc_"))]

        missing = {}
        seen = set()
        todo = exes + plugins
        while todo:
            member = todo.pop()
            if member in seen:
                continue
            seen.add(member)
            for dll in imports(args.objdump, os.path.join(folder, member)):
                key = dll.lower()
                if key in beside:
                    todo.append(beside[key])
                elif key not in WINDOWS_DLLS and not API_SET.match(key):
                    missing.setdefault(dll, []).append(member)

    for dll, users in sorted(missing.items()):
        print(f"missing {dll}, imported by {', '.join(sorted(users))}")
    if leave_out:
        found = [dll.lower() for dll in missing] == [leave_out]
        print(f"{args.expect_missing} left out: " + ("reported" if found else "NOT reported alone"))
        return 0 if found else 1
    if missing:
        return 1
    print(f"{len(seen)} executables and DLLs checked, every import found")
    return 0


if __name__ == "__main__":
    sys.exit(main())
