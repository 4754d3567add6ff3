#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Reads back what magcalc.exe in the Windows zip tells Windows about itself, as Windows
reads it (python3-pefile):

    check_exe_resources.py version  --version V [--expect-missing] <zip or exe>
    check_exe_resources.py manifest --version V [--expect-missing] <zip or exe>

version: the version resource Explorer's Details tab shows: the fixed file and product
version of the project's version, an application for Windows NT, and in the string table of
its one translation the description, company, product, copyright, original file name and the
version texts.
manifest: the manifest the loader reads (RT_MANIFEST 1, the only one): per-monitor v2 DPI
awareness with per-monitor as the older form, Windows 10/11, long paths, the UTF-8 code page,
Common Controls 6, no elevation, and the program's identity and version.
--expect-missing checks the checker on an executable without them: the exit status is 0 only
when the checker reports that the executable lacks what it looks for.
"""
import argparse
import os
import sys
import tempfile
import xml.etree.ElementTree as ET
import zipfile

import pefile

RT_MANIFEST = 24
WINDOWS_10_AND_11 = "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"
VFT_APP = 1
VOS_NT_WINDOWS32 = 0x40004
WANTED_STRINGS = {
    "FileDescription": "变压器漏感估算",
    "ProductName": "magcalc",
    "CompanyName": "magcalc developers",
    "InternalName": "magcalc",
    "OriginalFilename": "magcalc.exe",
}


class Missing(Exception):
    """What the checker looks for is not in the executable at all."""


def four_part(version):
    parts = [int(p) for p in version.split(".")]
    return (parts + [0, 0, 0, 0])[:4]


def check_version(pe, version):
    problems = []
    if not hasattr(pe, "VS_FIXEDFILEINFO") or not pe.VS_FIXEDFILEINFO:
        raise Missing("no version resource")
    fixed = pe.VS_FIXEDFILEINFO[0]
    want = four_part(version)
    for field in ("FileVersion", "ProductVersion"):
        ms, ls = getattr(fixed, field + "MS"), getattr(fixed, field + "LS")
        got = [ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF]
        if got != want:
            problems.append(f"fixed {field} {got}, not {want}")
    if fixed.FileType != VFT_APP:
        problems.append(f"file type {fixed.FileType}, not an application")
    if fixed.FileOS != VOS_NT_WINDOWS32:
        problems.append(f"file OS {fixed.FileOS:#x}, not Windows NT")

    tables, translations = [], []
    for info in getattr(pe, "FileInfo", []):
        for entry in info:
            if entry.Key == b"StringFileInfo":
                tables.extend(entry.StringTable)
            elif entry.Key == b"VarFileInfo":
                for var in entry.Var:
                    translations.extend(var.entry.values())
    if not tables:
        raise Missing("no string table in the version resource")
    if len(tables) != 1:
        problems.append(f"{len(tables)} string tables, not one")
    table = tables[0]
    strings = {k.decode(): v.decode() for k, v in table.entries.items()}
    lang = table.LangID.decode().lower()
    # Translation is "0x0804 0x04b0"; the table is named by the same language and code page.
    if [t.replace("0x", "").replace(" ", "").lower() for t in translations] != [lang]:
        problems.append(f"translation {translations} does not name the string table {lang}")
    for name, value in WANTED_STRINGS.items():
        if strings.get(name) != value:
            problems.append(f"{name} {strings.get(name)!r}, not {value!r}")
    if strings.get("FileVersion") != ".".join(map(str, want)):
        problems.append(f"FileVersion {strings.get('FileVersion')!r}, not {'.'.join(map(str, want))}")
    if strings.get("ProductVersion") != version:
        problems.append(f"ProductVersion {strings.get('ProductVersion')!r}, not {version}")
    copyright = strings.get("LegalCopyright", "")
    if "magcalc developers" not in copyright or "GPL-3.0-or-later" not in copyright:
        problems.append(f"LegalCopyright {copyright!r} names neither the makers nor the licence")
    if not problems:
        print(f"version {version}: " + ", ".join(f"{k}={v}" for k, v in sorted(strings.items())))
    return problems


def manifests(pe):
    found = []
    if not hasattr(pe, "DIRECTORY_ENTRY_RESOURCE"):
        return found
    for kind in pe.DIRECTORY_ENTRY_RESOURCE.entries:
        if kind.id != RT_MANIFEST:
            continue
        for name in kind.directory.entries:
            for lang in name.directory.entries:
                data = pe.get_data(lang.data.struct.OffsetToData, lang.data.struct.Size)
                found.append((name.id, data))
    return found


def check_manifest(pe, version):
    found = manifests(pe)
    if not found:
        raise Missing("no manifest")
    problems = []
    if [i for i, _ in found] != [1]:
        problems.append(f"manifests {[i for i, _ in found]}: not the one of id 1 the loader reads")
    data = dict(found).get(1, found[0][1])
    try:
        root = ET.fromstring(data)
    except ET.ParseError as e:
        return problems + [f"the manifest is not XML: {e}"]

    def texts(local):
        return [e.text.strip() if e.text else "" for e in root.iter() if e.tag.split("}")[-1] == local]

    def elements(local):
        return [e for e in root.iter() if e.tag.split("}")[-1] == local]

    def expect(local, wanted):
        got = texts(local)
        if got != [wanted]:
            problems.append(f"{local} {got}, not {wanted!r}")

    # The first form Windows knows wins: per-monitor v2 (Windows 10 1703 and later).
    awareness = texts("dpiAwareness")
    if not awareness or awareness[0].split(",")[0].strip() != "PerMonitorV2":
        problems.append(f"dpiAwareness {awareness}, not PerMonitorV2 first")
    expect("dpiAware", "true/pm")
    expect("longPathAware", "true")
    expect("activeCodePage", "UTF-8")
    if WINDOWS_10_AND_11 not in [e.get("Id") for e in elements("supportedOS")]:
        problems.append("supportedOS does not name Windows 10 and 11")
    levels = [e.get("level") for e in elements("requestedExecutionLevel")]
    if levels != ["asInvoker"]:
        problems.append(f"requestedExecutionLevel {levels}, not asInvoker")
    identities = elements("assemblyIdentity")
    own = [e for e in identities if e.get("name") == "magcalc"]
    want = ".".join(map(str, four_part(version)))
    if not own or own[0].get("version") != want or own[0].get("processorArchitecture") != "amd64":
        problems.append(f"the program's identity {[e.attrib for e in own]}, not magcalc {want} amd64")
    controls = [e for e in identities if e.get("name") == "Microsoft.Windows.Common-Controls"]
    if not controls or controls[0].get("version") != "6.0.0.0" \
            or controls[0].get("publicKeyToken") != "6595b64144ccf1df":
        problems.append(f"no dependency on Common Controls 6: {[e.attrib for e in controls]}")
    if not problems:
        print(f"manifest: PerMonitorV2, Windows 10/11, long paths, UTF-8, Common Controls 6, {want}")
    return problems


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("what", choices=["version", "manifest"])
    parser.add_argument("--version", required=True)
    parser.add_argument("--expect-missing", action="store_true")
    parser.add_argument("file")
    args = parser.parse_args()

    with tempfile.TemporaryDirectory() as folder:
        path = args.file
        if zipfile.is_zipfile(path):
            with zipfile.ZipFile(path) as archive:
                exe = next(n for n in archive.namelist() if n.endswith("/magcalc.exe"))
                path = archive.extract(exe, folder)
        pe = pefile.PE(path)
        try:
            problems = (check_version if args.what == "version" else check_manifest)(pe, args.version)
            missing = None
        except Missing as e:
            problems, missing = [str(e)], str(e)
    for p in problems:
        print(f"{os.path.basename(args.file)}: {p}")
    if args.expect_missing:
        print("reported missing" if missing else "NOT reported missing")
        return 0 if missing else 1
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
