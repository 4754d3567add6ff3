#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds Qt's base (Core, Gui, Widgets, Test and the Windows platform plugin) for 64-bit
# Windows, once per machine, from Debian's own source of the Qt this system has installed, so
# that the host Qt (moc, uic, rcc) and the Windows Qt are the same version.
#
#   tools/build-qt-windows.sh          builds it unless it is already there; prints its folder
#   tools/build-qt-windows.sh --path   only prints the folder it is (or would be) in
#
# The result lives outside the clone, in the tools' cache folder (tools/cache-root.sh), in
# qt-<version>-mingw64/. It is built in a work folder beside it and installed into a
# temporary folder that is renamed only when complete: an interrupted build never counts as
# done and the next run starts it again.
# The source is fetched through apt-get with a private source list that names the mirrors
# and suites of the system's own apt sources as deb-src entries; the system's apt
# configuration is not changed. Parallel jobs: $JOBS (default: every core).
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
source "$repo/tools/cache-root.sh"
source "$repo/tools/apt-sources.sh"
MAGCALC_CACHE=$(magcalc_cache_root)

debian_version=$(dpkg-query -W -f='${Version}' qt6-base-dev)   # e.g. 6.4.2+dfsg-10
qt_version=${debian_version#*:}
qt_version=${qt_version%%[+~-]*}                                # e.g. 6.4.2
name=qt-$qt_version-mingw64
final=$MAGCALC_CACHE/$name

if [ "${1:-}" = --path ]; then echo "$final"; exit 0; fi
done_mark=$final/lib/cmake/Qt6Widgets/Qt6WidgetsConfig.cmake
if [ -f "$done_mark" ]; then echo "$final"; exit 0; fi

mkdir -p "$MAGCALC_CACHE"
# One build at a time per cache; a second caller waits and then finds it done.
exec 9>"$MAGCALC_CACHE/$name.lock"
flock 9
if [ -f "$done_mark" ]; then echo "$final"; exit 0; fi

work=$MAGCALC_CACHE/$name.work
staging=$MAGCALC_CACHE/$name.partial
rm -rf "$work" "$staging"
mkdir -p "$work/apt/lists/partial" "$work/apt/cache/archives/partial" "$work/source"
# The private source list and indexes are dropped as soon as the source is here, or on failure.
trap 'rm -rf "$work/apt"' EXIT
started=$(date +%s)
echo "build-qt-windows: building Qt $qt_version for Windows into $final" >&2

# --- The source: deb-src entries for the suites the system's apt sources name -------------
list=$work/apt/sources.list
apt_deb_entries | while IFS=$'\t' read -r options uri suite components; do
  echo "deb-src ${options:+[$options] }$uri $suite $components"
done >"$list"
if [ ! -s "$list" ]; then
  echo "build-qt-windows: no deb entries in the system's apt sources" >&2; exit 1
fi
apt_private=(-o Dir::Etc::SourceList="$list" -o Dir::Etc::SourceParts=-
             -o Dir::State::Lists="$work/apt/lists" -o Dir::Cache="$work/apt/cache"
             -o Debug::NoLocking=1 -o APT::Sandbox::User="$(id -un)")
# A third-party source without source packages only warns; the Debian ones must answer.
apt-get "${apt_private[@]}" -qq update || true
(cd "$work/source" && apt-get "${apt_private[@]}" -qq source --download-only "qt6-base=$debian_version")
rm -rf "$work/apt"
dsc=$(ls "$work"/source/qt6-base_*.dsc)
dpkg-source --no-check -x "$dsc" "$work/source/qtbase" >"$work/source.log" 2>&1 \
  || { tail -20 "$work/source.log" >&2; exit 1; }   # applies Debian's patches

# --- Configure and build ---------------------------------------------------------------
# Only what the program and its tests use; the bundled third-party libraries, so that the
# DLLs beside the program are Qt's and the compiler's own. The tarball lacks the tablet
# headers (no tablet events), and without Direct2D the platform plugin links only without
# DirectWrite 3.
mkdir -p "$work/build"
cd "$work/build"
"$work/source/qtbase/configure" \
  -prefix "$staging" -xplatform win32-g++ -qt-host-path /usr \
  -release -shared -nomake examples -nomake tests \
  -qt-zlib -qt-libpng -qt-libjpeg -qt-freetype -qt-harfbuzz -qt-pcre \
  -no-opengl -no-dbus -no-icu -no-direct2d -no-feature-directwrite3 -no-feature-tabletevent \
  -no-feature-network -no-feature-sql -no-feature-printsupport -no-feature-xml \
  -no-feature-concurrent -no-feature-vulkan \
  -- -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$repo/packaging/windows/mingw64.cmake" \
  -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  >"$work/configure.log" 2>&1 || { tail -40 "$work/configure.log" >&2; exit 1; }
cmake --build . --parallel "${JOBS:-$(nproc)}" >"$work/build.log" 2>&1 \
  || { grep -B2 -A12 -m3 'error' "$work/build.log" >&2 || tail -40 "$work/build.log" >&2; exit 1; }
cmake --install . >"$work/install.log" 2>&1 || { tail -40 "$work/install.log" >&2; exit 1; }

# Complete: make it the real one and drop the source and build tree (about 1 GB).
[ -f "$staging/lib/cmake/Qt6Widgets/Qt6WidgetsConfig.cmake" ]
rm -rf "$final"
mv "$staging" "$final"
cd /
rm -rf "$work"
echo "build-qt-windows: done in $(( $(date +%s) - started )) s" >&2
echo "$final"
