#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The picture of the Windows build for the README: the zip unpacked and its magcalc.exe
# started under wine in a wine desktop of its own (wine draws the window frames there), on an
# X server of its own, photographed with ImageMagick's import.
#
#   tools/windows-screenshot.sh [zip] [picture]   (default: the zip of make windows,
#                                                   docs/windows-main-window.png)
#
# The wine prefix is a fresh one in a temporary folder; like a Chinese Windows, it links a
# Chinese face to the face of the window captions, and Debian's faces stand in for the
# Windows faces the program asks for.
set -euo pipefail
cd "$(dirname "$0")/.."
zip=$(realpath "${1:-$(ls build-windows/magcalc-*-windows-x64.zip | head -1)}")
picture=$(realpath -m "${2:-docs/windows-main-window.png}")
wine=/usr/lib/wine/wine64
caption=变压器漏感估算
desktop=367x640

folder=$(mktemp -d)
export WINEPREFIX=$folder/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset WINEPATH
xvfb_pid=
cleanup() {
  /usr/lib/wine/wineserver -k 2>/dev/null || true
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$folder"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 "${desktop}x24" -nolisten tcp 3>"$folder/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$folder/display" ] && break; sleep 0.1; done
export DISPLAY=:$(head -1 "$folder/display")

"$wine" wineboot --init >/dev/null 2>&1
"$wine" reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink' \
  /v Tahoma /t REG_MULTI_SZ /d 'wqy-microhei.ttc,WenQuanYi Micro Hei' /f >/dev/null 2>&1
# Wine has neither of the faces the program asks for on Windows: Debian's faces stand in.
"$wine" reg add 'HKCU\Software\Wine\Fonts\Replacements' /v 'Microsoft YaHei' /d 'WenQuanYi Micro Hei' /f >/dev/null 2>&1
"$wine" reg add 'HKCU\Software\Wine\Fonts\Replacements' /v 'MS Sans Serif' /d 'DejaVu Sans' /f >/dev/null 2>&1
/usr/lib/wine/wineserver -w

unzip -q "$zip" -d "$folder"
cd "$(dirname "$(ls "$folder"/*/magcalc.exe)")"
"$wine" explorer "/desktop=magcalc,$desktop" magcalc.exe </dev/null >/dev/null 2>&1 &
for _ in $(seq 300); do
  xdotool search --name "^$caption\$" >/dev/null 2>&1 && break
  sleep 0.1
done
sleep 3   # the first paint and the logo
# An estimate, as the README's other picture of this window shows: the ordinary winding.
xdotool mousemove 27 332 click 1
sleep 1
mkdir -p "$(dirname "$picture")"
import -window root "$picture"
echo "$picture"
