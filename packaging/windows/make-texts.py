#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the text files that travel with the Windows program, in the zip and in the
installed folder:

    make-texts.py --version V --site-host HOST --copying COPYING <output folder>

  README.txt                       what the program is, how to start it, where its web page is
  COPYING                          the program's licence (GPL-3.0-or-later)
  licenses/NOTICE.txt              what each DLL is, under which licence, where its source is
  licenses/Qt-LGPL-3.0.txt         the licence of the Qt DLLs (LGPL-3.0, on top of COPYING's GPL-3.0)
  licenses/Qt-Charts-copyright.txt the copyright record of Qt Charts (GPL-3.0-or-later, as COPYING)
  licenses/Qt-third-party.txt      the copyright record of the Qt source, with the libraries it
                                   bundles (libjpeg, libpng, zlib, FreeType, HarfBuzz, ...)
  licenses/GCC-runtime.txt         libstdc++ and libgcc: GPL-3.0 with the GCC Runtime Library
                                   Exception
  licenses/winpthreads.txt         winpthreads' licence

The licence texts and versions are those of this machine's Debian packages the DLLs come
from (the Qt DLLs are built from the source of the Qt installed here; the compiler's runtime
is mingw-w64's). Windows conventions: CRLF line ends, UTF-8 with a byte-order mark where a
text is not plain ASCII. Exit status 1 when a record has not the form expected (a text would
be missing from the zip).
"""
import argparse
import os
import re
import subprocess
import sys

DOC = "/usr/share/doc"
COMMON_LICENSES = "/usr/share/common-licenses"


class RecordError(Exception):
    pass


def package_source(package):
    """(source package, version) of an installed Debian package."""
    out = subprocess.run(["dpkg-query", "-W", "-f=${source:Package} ${source:Version}", package],
                         check=True, capture_output=True, text=True).stdout.split()
    return out[0], out[1]


def read(path):
    with open(path, encoding="utf-8") as f:
        return f.read()


def write(folder, name, text, bom=False):
    path = os.path.join(folder, name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    body = text.replace("\r\n", "\n").replace("\n", "\r\n").encode("utf-8")
    with open(path, "wb") as f:
        f.write((b"\xef\xbb\xbf" if bom else b"") + body)


def dep5_paragraphs(text):
    """The paragraphs of a machine-readable copyright file, each a dict of its fields
    (continuation lines kept as they are) and its text."""
    result = []
    for block in re.split(r"\n\s*\n", text.strip()):
        fields = {}
        key = None
        for line in block.splitlines():
            m = re.match(r"^([A-Za-z-]+):\s?(.*)$", line)
            if m and not line.startswith((" ", "\t")):
                key = m.group(1)
                fields[key] = m.group(2)
            elif key:
                fields[key] += "\n" + line
        result.append((fields, block))
    return result


def undent(block):
    """A copyright paragraph as plain text: continuation lines unindented, " ." blank."""
    lines = []
    for line in block.splitlines():
        if line.startswith((" ", "\t")):
            line = line[1:]
            if line.strip() == ".":
                line = ""
        lines.append(line)
    return "\n".join(lines)


def winpthreads_text(record, mingw_version):
    """The paragraphs about winpthreads' files (its tests excepted: they are not in the DLL)
    and the licences they name."""
    paragraphs = dep5_paragraphs(record)
    chosen = [(f, b) for f, b in paragraphs
              if "winpthreads" in f.get("Files", "") and "tests_pthread" not in f.get("Files", "")]
    if not chosen:
        raise RecordError("no winpthreads paragraph in mingw-w64's copyright record")
    named = []
    for fields, _ in chosen:
        license_line = fields.get("License", "").split("\n")[0].strip()
        if "\n" not in fields.get("License", ""):  # the licence text is elsewhere
            named.append(license_line)
    texts = []
    for name in dict.fromkeys(named):
        full = [b for f, b in paragraphs
                if "Files" not in f and f.get("License", "").split("\n")[0].strip() == name]
        if not full and name != "public-domain":
            raise RecordError(f"mingw-w64's copyright record has no text of licence {name}")
        texts.extend(full)
    head = (f"winpthreads (libwinpthread-1.dll), part of mingw-w64 (Debian's mingw-w64 {mingw_version}).\n"
            "Its licence terms, from the copyright record of Debian's mingw-w64 package:\n")
    return head + "\n" + "\n\n".join(undent(b) for _, b in chosen) + "\n\n" + \
        "\n\n".join(undent(b) for b in texts) + "\n"


def gcc_runtime_text(record, gcc_version):
    """The GCC runtime libraries' terms: the copyright statement and the list of libraries
    under the exception, and the exception's full text."""
    start = record.find("GCC is Copyright")
    end = record.find("The libbacktrace library", start)
    exc = record.find("GCC RUNTIME LIBRARY EXCEPTION")
    exc_end = record.find("2. No Weakening of GCC Copyleft.", exc)
    if min(start, end, exc, exc_end) < 0:
        raise RecordError("the GCC copyright record has not the form expected")
    exc_end = record.find("\n\n\n", exc_end)
    if exc_end < 0:
        raise RecordError("the GCC Runtime Library Exception's text does not end")
    head = (f"libstdc++-6.dll and libgcc_s_seh-1.dll: the runtime of GCC {gcc_version} "
            "(mingw-w64).\nThey are under the GNU General Public License version 3 or later "
            "(its text: COPYING,\nbeside the program) with the GCC Runtime Library Exception, "
            "version 3.1.\nFrom the copyright record of Debian's gcc-mingw-w64 package:\n")
    return head + "\n" + record[start:end].rstrip() + "\n\n\n" + record[exc:exc_end].rstrip() + "\n"


def readme(version, site_host):
    return f"""变压器漏感估算 (magcalc) {version}，Windows 64 位版
================================================

magcalc 是磁性元件设计用的计算器：E 型磁芯变压器的漏感估算和气隙计算，工字电感和棒形磁芯电感
（AL 值、匝数、线径、直流电阻、铜重、磁导率），导线（截面积、电阻、AWG 线规、趋肤深度、交流电阻、
利兹线、铜箔）。界面为中文。

启动
- 用安装程序安装后：开始菜单中的“变压器漏感估算”。卸载：Windows 设置 › 应用，或安装文件夹中的
  uninstall.exe。
- 用 zip 压缩包：解压到任意文件夹，运行其中的 magcalc.exe。程序不写任何文件。
需要 Windows 10 或更新的 64 位版本。程序没有数字签名，Windows 可能提示“未知发布者”。

网页
每个窗口下部的网页面板显示厂商网站产品查询页的链接（{site_host}），点击后在默认浏览器中打开；
主窗口的标志图片和工字电感窗口的链接打开网站首页 {site_host}。计算不依赖网络。

许可
magcalc 是自由软件，按 GNU 通用公共许可证第 3 版或（由您选择）任何更新版本发布，全文见 COPYING。
所附 DLL 的许可和源代码来源见 licenses 文件夹（licenses\\NOTICE.txt）。


magcalc {version} for 64-bit Windows
====================================

magcalc is a calculator for designers of magnetic components: leakage inductance and air gap
of E-core transformers, drum-core and rod-core inductors (AL value, turns, wire, DC
resistance, copper weight, permeability) and conductors (cross-section, resistance, AWG gauge,
skin depth, AC resistance, litz wire, copper foil). Its interface is in Chinese.

Starting it
- Installed with the installer: 变压器漏感估算 in the Start menu. To remove it: Windows
  Settings > Apps, or uninstall.exe in the installation folder.
- From the zip: unpack it into any folder and start magcalc.exe there. The program writes no
  file.
It needs 64-bit Windows 10 or later. The program is not signed: Windows may call its publisher
unknown.

Web page
The web panel at the bottom of each window shows a link to the product finder on the maker's
site ({site_host}), which opens in the default browser; the main window's logo and the link
in the drum-core window open the site's home page, {site_host}. No calculation needs the web.

Licence
magcalc is free software under the GNU General Public License, version 3 or (at your option)
any later version: COPYING. The licences of the DLLs beside it and where their source is:
licenses\\NOTICE.txt.
"""


def notice(version, qt, charts, gcc, mingw):
    qt_source, qt_version = qt
    charts_source, charts_version = charts
    gcc_source, gcc_version = gcc
    mingw_source, mingw_version = mingw
    return f"""magcalc {version} for Windows: what is in this folder and under which licence
=============================================================================

magcalc.exe, magcalc_plot.dll, its pictures (*.JPG, *.jpg, magcalc.png, magcalc.ico)
    magcalc, under the GNU General Public License version 3 or later: COPYING. Its source
    is magcalc's source of version {version}, which tells how to build this folder
    (make windows).

Qt6Core.dll, Qt6Gui.dll, Qt6Widgets.dll, platforms\\qwindows.dll,
imageformats\\qjpeg.dll, styles\\qwindowsvistastyle.dll
    Qt {qt_version.split('+')[0]}, under the GNU Lesser General Public License version 3:
    licenses\\Qt-LGPL-3.0.txt (it adds its permissions to the GNU GPL version 3 in COPYING).
    Built from Debian's source package {qt_source} version {qt_version}, with Debian's
    patches and no other change (on Debian: apt-get source {qt_source}={qt_version}), by
    tools/build-qt-windows.sh of magcalc's source, which also gives the build options.
    You may replace these DLLs with your own build of Qt of the same version.
    The Qt DLLs include libraries of their own, whose copyright and licences are in
    licenses\\Qt-third-party.txt (the copyright record of that source package), among them:
      - libjpeg-turbo: this software is based in part on the work of the Independent JPEG
        Group.
      - FreeType: portions of this software are copyright (C) 1996-2019 The FreeType
        Project (www.freetype.org). All rights reserved. Used under the FreeType License.
      - libpng, zlib, HarfBuzz, PCRE2, double-conversion, md4c: see the same file.

Qt6Charts.dll
    Qt Charts {charts_version.split('-')[0]}, which the frequency window's plot (magcalc_plot.dll)
    loads, under the GNU General Public License version 3 or later: COPYING. Its copyright
    record is licenses\\Qt-Charts-copyright.txt. Built from Debian's source package
    {charts_source} version {charts_version}, with Debian's patches and no other change
    (on Debian: apt-get source {charts_source}={charts_version}), against the Qt above, by the
    same tools/build-qt-windows.sh.

libstdc++-6.dll, libgcc_s_seh-1.dll
    The runtime of the compiler (GCC for mingw-w64, Debian's {gcc_source} {gcc_version}),
    under the GNU GPL version 3 or later with the GCC Runtime Library Exception 3.1:
    licenses\\GCC-runtime.txt. Source: Debian's source package {gcc_source} {gcc_version}
    (apt-get source {gcc_source}={gcc_version}), built from GCC's source as Debian ships it.

libwinpthread-1.dll
    winpthreads of mingw-w64 (Debian's {mingw_version}), under the licences in licenses\\winpthreads.txt.
    Source: Debian's source package {mingw_source} {mingw_version}
    (apt-get source {mingw_source}={mingw_version}).
"""


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--version", required=True)
    parser.add_argument("--site-host", required=True)
    parser.add_argument("--copying", required=True)
    parser.add_argument("folder")
    args = parser.parse_args()

    qt = package_source("qt6-base-dev")
    charts = package_source("qt6-charts-dev")
    gcc = package_source("gcc-mingw-w64-x86-64-posix-runtime")
    mingw = package_source("mingw-w64-x86-64-dev")
    gcc_version = subprocess.run(["x86_64-w64-mingw32-g++-posix", "-dumpfullversion"],
                                 check=True, capture_output=True, text=True).stdout.strip()
    try:
        winpthreads = winpthreads_text(read(f"{DOC}/mingw-w64-common/copyright"), mingw[1])
        runtime = gcc_runtime_text(read(f"{DOC}/gcc-mingw-w64-base/copyright"), gcc_version)
    except RecordError as e:
        print(f"make-texts: {e}", file=sys.stderr)
        return 1

    out = args.folder
    write(out, "README.txt", readme(args.version, args.site_host), bom=True)
    write(out, "COPYING", read(args.copying))
    write(out, "licenses/NOTICE.txt", notice(args.version, qt, charts, gcc, mingw))
    write(out, "licenses/Qt-LGPL-3.0.txt", read(f"{COMMON_LICENSES}/LGPL-3"))
    write(out, "licenses/Qt-third-party.txt", read(f"{DOC}/qt6-base-dev/copyright"), bom=True)
    write(out, "licenses/Qt-Charts-copyright.txt", read(f"{DOC}/qt6-charts-dev/copyright"), bom=True)
    write(out, "licenses/GCC-runtime.txt", runtime)
    write(out, "licenses/winpthreads.txt", winpthreads)
    return 0


if __name__ == "__main__":
    sys.exit(main())
