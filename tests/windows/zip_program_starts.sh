#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The program as a Windows user starts it: unpacked from the zip and started from its folder
# with nothing but the DLLs and plugins beside it (no Qt or compiler folder on the DLL path),
# on Windows' own platform under wine. It must show its main window, with the caption and
# the client size of its layout, and still run then.
#
#   zip_program_starts.sh <zip> <wine> <wine prefix>
#
# Needs an X server in DISPLAY (make test-windows runs one).
set -euo pipefail
zip=$1
wine=$2
export WINEPREFIX=$3
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset WINEPATH
caption=变压器漏感估算
client_width=343 client_height=600   # 5145 x 9000 twips at 15 twips a pixel

if [ -z "${DISPLAY:-}" ]; then
  echo "no X server: run it through make test-windows" >&2; exit 1
fi
folder=$(mktemp -d)
pid=
cleanup() {
  if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; fi
  rm -rf "$folder"
}
trap cleanup EXIT

unzip -q "$zip" -d "$folder"
exe=$(ls "$folder"/*/magcalc.exe)
cd "$(dirname "$exe")"
"$wine" magcalc.exe </dev/null >"$folder/output.txt" 2>&1 &
pid=$!

window=
for _ in $(seq 300); do
  window=$(xdotool search --name "^$caption\$" 2>/dev/null | head -1 || true)
  [ -n "$window" ] && break
  kill -0 "$pid" 2>/dev/null || { echo "magcalc.exe ended before showing a window:" >&2; cat "$folder/output.txt" >&2; exit 1; }
  sleep 0.1
done
if [ -z "$window" ]; then
  echo "no window named $caption within 30 s; windows there:" >&2
  xwininfo -root -tree | grep '"' >&2 || true
  exit 1
fi
# Without a window manager wine draws the frame itself, inside the X window: the client
# area plus a border and the caption bar.
read -r width height < <(xwininfo -id "$window" | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w, h}')
echo "main window shown: ${width}x$height with its frame"
status=0
if (( width < client_width || width > client_width + 16 || height < client_height || height > client_height + 48 )); then
  echo "window ${width}x$height: not the layout's ${client_width}x$client_height client area in a frame" >&2
  status=1
fi
sleep 1
kill -0 "$pid" 2>/dev/null || { echo "magcalc.exe ended after showing its window" >&2; status=1; }
exit $status
