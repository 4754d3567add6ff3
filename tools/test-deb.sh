#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package of a build and checks it as Debian's checkers do: lintian with no
# tag at all (errors, warnings, pedantic and information; an information tag that stays must
# be explained in the package's lintian overrides), no maintainer scripts, every ELF file
# hardened. Then installs it with apt-get (which pulls in the declared dependencies), runs the
# installed program's command line without a display, finds its manual page, starts it
# offscreen and removes the package again.
# Needs root or sudo for the installation; without either it only builds and inspects the package.
#   tools/test-deb.sh [build-dir]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build}
bash "$here/install-deps.sh" lint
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
for f in ./usr/lib/magcalc/DRCORE.JPG ./usr/share/doc/magcalc/copyright \
         ./usr/share/doc/magcalc/changelog.gz ./usr/share/man/man1/magcalc.1.gz \
         ./usr/share/metainfo/org.magcalc.magcalc.metainfo.xml \
         ./usr/share/applications/org.magcalc.magcalc.desktop; do
  grep -q " $f\( \|$\)" "$deb.contents" || { echo "test-deb: $f not in the package" >&2; exit 1; }
done
# The browser module is loaded by its path: no ldconfig, and no other script either.
if dpkg-deb --info "$deb" | grep -Eq '^ +[0-9]+ bytes, +[0-9]+ lines +\*? *(pre|post)(inst|rm)'; then
  echo "test-deb: the package has maintainer scripts" >&2; exit 1
fi

# Overridden tags are not shown; anything lintian prints but its note about root is a tag.
lintian --display-info --pedantic "$deb" >"$deb.lintian" 2>&1 || true
if grep -v 'running with root privileges' "$deb.lintian" | grep -q .; then
  cat "$deb.lintian" >&2
  echo "test-deb: lintian reports tags" >&2; exit 1
fi
echo "test-deb: lintian has nothing to report"

tree=$(mktemp -d)
cleanup() { rm -rf "$tree"; }
trap cleanup EXIT
dpkg-deb --extract "$deb" "$tree"
mapfile -t elves < <(find "$tree" -type f -exec file {} + | grep ': *ELF' | cut -d: -f1)
[ ${#elves[@]} -ge 2 ] || { echo "test-deb: expected the program and the browser module" >&2; exit 1; }
bash "$here/../tests/package/package_test.sh" hardening "${elves[@]}"

if [ "$(id -u)" = 0 ]; then as_root() { "$@"; }
elif sudo -n true 2>/dev/null; then as_root() { sudo "$@"; }
else echo "test-deb: no root rights, package not installed"; exit 0; fi

export DEBIAN_FRONTEND=noninteractive
as_root apt-get -o DPkg::Lock::Timeout=600 install -y -qq "$(realpath "$deb")" >/dev/null
trap 'cleanup; as_root apt-get -o DPkg::Lock::Timeout=600 remove -y -qq magcalc >/dev/null' EXIT
[ -x /usr/bin/magcalc ] || { echo "test-deb: /usr/bin/magcalc missing" >&2; exit 1; }
version=$(env -i PATH="$PATH" /usr/bin/magcalc --version)
[ "$version" = "magcalc $(dpkg-deb --field "$deb" Version)" ] \
  || { echo "test-deb: --version says '$version'" >&2; exit 1; }
[ "$(man -w magcalc)" = /usr/share/man/man1/magcalc.1.gz ] \
  || { echo "test-deb: man magcalc does not find the manual page" >&2; exit 1; }
bash "$here/start-check.sh" /usr/bin/magcalc
echo "test-deb: ok"
