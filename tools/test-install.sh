#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs a build into a temporary prefix and starts the installed program offscreen:
# it must find its figures through the bin/ link and keep running until it is stopped.
#   tools/test-install.sh [build-dir]
set -euo pipefail
build=${1:-build}
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null
for f in bin/magcalc lib/magcalc/magcalc lib/magcalc/DRCORE.JPG lib/magcalc/RC.JPG \
         lib/magcalc/DR.JPG lib/magcalc/R.JPG lib/magcalc/logo.jpg \
         lib/magcalc/DRCORE@2x.JPG lib/magcalc/RC@2x.JPG lib/magcalc/DR@2x.JPG \
         lib/magcalc/R@2x.JPG lib/magcalc/logo@2x.jpg \
         share/applications/magcalc.desktop share/icons/hicolor/scalable/apps/magcalc.svg \
         share/icons/hicolor/256x256/apps/magcalc.png; do
  [ -e "$prefix/$f" ] || { echo "test-install: $f is missing" >&2; exit 1; }
done
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$prefix/share/applications/magcalc.desktop"
fi
bash "$(dirname "$0")/start-check.sh" "$prefix/bin/magcalc"
echo "test-install: ok"
