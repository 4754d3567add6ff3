#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package of a build, installs it with apt-get (which pulls in the declared
# dependencies), starts the installed program offscreen and removes the package again.
# Needs root or sudo; without either it only builds and inspects the package.
#   tools/test-deb.sh [build-dir]
set -euo pipefail
build=${1:-build}
(cd "$build" && cpack -G DEB >/dev/null 2>&1)
deb=$(ls -t "$build"/magcalc_*.deb | head -n 1)
echo "test-deb: built $deb"
depends=$(dpkg-deb --field "$deb" Depends)
echo "$depends"
# Qt's Chinese texts and its Wayland platform are files that no library pulls in.
for needed in qt6-translations-l10n qt6-wayland; do
  grep -q "$needed" <<<"$depends" || { echo "test-deb: $needed not in Depends" >&2; exit 1; }
done
dpkg-deb --contents "$deb" >"$deb.contents"
grep -q './usr/lib/magcalc/DRCORE.JPG' "$deb.contents"

if [ "$(id -u)" = 0 ]; then as_root() { "$@"; }
elif sudo -n true 2>/dev/null; then as_root() { sudo "$@"; }
else echo "test-deb: no root rights, package not installed"; exit 0; fi

export DEBIAN_FRONTEND=noninteractive
as_root apt-get -o DPkg::Lock::Timeout=600 install -y -qq "$(realpath "$deb")" >/dev/null
trap 'as_root apt-get -o DPkg::Lock::Timeout=600 remove -y -qq magcalc >/dev/null' EXIT
[ -x /usr/bin/magcalc ] || { echo "test-deb: /usr/bin/magcalc missing" >&2; exit 1; }
bash "$(dirname "$0")/start-check.sh" /usr/bin/magcalc
echo "test-deb: ok"
