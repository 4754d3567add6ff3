#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs a build into a temporary prefix and starts the installed program offscreen:
# it must find its figures through the bin/ link and keep running until it is stopped.
#   tools/test-install.sh [build-dir]
set -euo pipefail
build=${1:-build}
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
id=org.magcalc.magcalc

cmake --install "$build" --prefix "$prefix" >/dev/null
# The program's folder (the figures are links into share/magcalc), the desktop's files, the
# manual page and the package's documents.
files=(bin/magcalc lib/magcalc/magcalc
       share/applications/$id.desktop share/metainfo/$id.metainfo.xml
       share/icons/hicolor/scalable/apps/magcalc.svg
       share/man/man1/magcalc.1.gz share/doc/magcalc/copyright share/doc/magcalc/changelog.gz)
for f in DRCORE.JPG RC.JPG DR.JPG R.JPG logo.jpg DRCORE@2x.JPG RC@2x.JPG DR@2x.JPG R@2x.JPG logo@2x.jpg; do
  files+=("lib/magcalc/$f" "share/magcalc/$f")
done
files+=(lib/magcalc/magcalc.png)
# The frequency window's plot module, and the browser module in a build with the web engine.
files+=(lib/magcalc/magcalc_plot.so)
[ ! -e "$build/magcalc_browser.so" ] || files+=(lib/magcalc/magcalc_browser.so)
for size in 16 22 24 32 48 64 128 256; do
  files+=("share/icons/hicolor/${size}x${size}/apps/magcalc.png")
done
for f in "${files[@]}"; do
  # -e follows links: a link whose picture is missing counts as missing.
  [ -e "$prefix/$f" ] || { echo "test-install: $f is missing" >&2; exit 1; }
done
[ -L "$prefix/lib/magcalc/DRCORE.JPG" ] || { echo "test-install: the figures are not links" >&2; exit 1; }
bash "$(dirname "$0")/install-deps.sh" lint
out=$(desktop-file-validate "$prefix/share/applications/$id.desktop" 2>&1) \
  && [ -z "$out" ] || { echo "test-install: desktop-file-validate: $out" >&2; exit 1; }
bash "$(dirname "$0")/start-check.sh" "$prefix/bin/magcalc"
echo "test-install: ok"
