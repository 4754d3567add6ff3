#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds Qt's base (Core, Gui, Widgets, Test and the Windows platform plugin) and Qt Charts for
# 64-bit Windows, once per machine, from Debian's own source of the Qt this system has
# installed, so that the host Qt (moc, uic, rcc) and the Windows Qt are the same version.
#
#   tools/build-qt-windows.sh          builds it unless it is already there; prints its folder
#   tools/build-qt-windows.sh --path   only prints the folder it is (or would be) in
#
# The result lives outside the clone, in the tools' cache folder (tools/cache-root.sh), in
# qt-<version>-mingw64/. It is built in a work folder beside it and installed into a
# temporary folder that is renamed only when complete: an interrupted build never counts as
# done and the next run starts it again. Qt Charts is a step of its own, built against that
# base and installed into it, with its own mark: a base built before stays as it is.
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
charts_mark=$final/.magcalc-charts-done
if [ -f "$done_mark" ] && [ -f "$charts_mark" ]; then echo "$final"; exit 0; fi

mkdir -p "$MAGCALC_CACHE"
# One build at a time per cache; a second caller waits and then finds it done.
exec 9>"$MAGCALC_CACHE/$name.lock"
flock 9
if [ -f "$done_mark" ] && [ -f "$charts_mark" ]; then echo "$final"; exit 0; fi

work=$MAGCALC_CACHE/$name.work
staging=$MAGCALC_CACHE/$name.partial
# The private source list and indexes are dropped as soon as a source is here, or on failure.
trap 'rm -rf "$work/apt"' EXIT
started=$(date +%s)

# fetch_source PACKAGE VERSION FOLDER: Debian's source package, unpacked with Debian's patches
# applied, through deb-src entries for the suites the system's apt sources name.
fetch_source() {
  local package=$1 version=$2 into=$3
  rm -rf "$work/apt" "$work/source-$package"
  mkdir -p "$work/apt/lists/partial" "$work/apt/cache/archives/partial" "$work/source-$package"
  local list=$work/apt/sources.list
  apt_deb_entries | while IFS=$'\t' read -r options uri suite components; do
    echo "deb-src ${options:+[$options] }$uri $suite $components"
  done >"$list"
  if [ ! -s "$list" ]; then
    echo "build-qt-windows: no deb entries in the system's apt sources" >&2; exit 1
  fi
  local apt_private=(-o Dir::Etc::SourceList="$list" -o Dir::Etc::SourceParts=-
                     -o Dir::State::Lists="$work/apt/lists" -o Dir::Cache="$work/apt/cache"
                     -o Debug::NoLocking=1 -o APT::Sandbox::User="$(id -un)")
  # A third-party source without source packages only warns; the Debian ones must answer.
  apt-get "${apt_private[@]}" -qq update || true
  (cd "$work/source-$package" && apt-get "${apt_private[@]}" -qq source --download-only "$package=$version")
  rm -rf "$work/apt"
  local dsc
  dsc=$(ls "$work/source-$package"/"${package}"_*.dsc)
  dpkg-source --no-check -x "$dsc" "$into" >"$work/source-$package.log" 2>&1 \
    || { tail -20 "$work/source-$package.log" >&2; exit 1; }
}

if [ ! -f "$done_mark" ]; then
rm -rf "$work" "$staging"
mkdir -p "$work/source"
echo "build-qt-windows: building Qt $qt_version for Windows into $final" >&2

# --- The source ------------------------------------------------------------------------
fetch_source qt6-base "$debian_version" "$work/source/qtbase"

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
echo "build-qt-windows: Qt's base done in $(( $(date +%s) - started )) s" >&2
fi

# --- Qt Charts, against that base --------------------------------------------------------
# The frequency window draws its curves with Qt Charts: Debian's source of the version this
# system has (the same Qt version as the base), configured by the base's own toolchain file
# with our mingw toolchain chained in, and installed into the base's folder. The base has no
# OpenGL, so Charts draws with its raster painter only; without Qt Quick it has no QML part.
# The mark is written only once the install is complete: an interrupted step runs again and
# installs over what it left.
if [ ! -f "$charts_mark" ]; then
charts_started=$(date +%s)
charts_version=$(dpkg-query -W -f='${Version}' qt6-charts-dev)   # e.g. 6.4.2-3
case "${charts_version#*:}" in
  "$qt_version"[+~-]*|"$qt_version") ;;
  *) echo "build-qt-windows: qt6-charts-dev $charts_version is not Qt $qt_version" >&2; exit 1 ;;
esac
echo "build-qt-windows: building Qt Charts $charts_version for Windows into $final" >&2
rm -rf "$work"
mkdir -p "$work"
fetch_source qt6-charts "$charts_version" "$work/charts"
mkdir -p "$work/charts-build"
cd "$work/charts-build"
cmake -S "$work/charts" -B . -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$final/lib/cmake/Qt6/qt.toolchain.cmake" \
  -DQT_CHAINLOAD_TOOLCHAIN_FILE="$repo/packaging/windows/mingw64.cmake" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DCMAKE_INSTALL_PREFIX="$final" -DCMAKE_BUILD_TYPE=Release \
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF \
  >"$work/charts-configure.log" 2>&1 || { tail -40 "$work/charts-configure.log" >&2; exit 1; }
cmake --build . --parallel "${JOBS:-$(nproc)}" >"$work/charts-build.log" 2>&1 \
  || { grep -B2 -A12 -m3 'error' "$work/charts-build.log" >&2 || tail -40 "$work/charts-build.log" >&2; exit 1; }
cmake --install . >"$work/charts-install.log" 2>&1 || { tail -40 "$work/charts-install.log" >&2; exit 1; }
[ -f "$final/lib/cmake/Qt6Charts/Qt6ChartsConfig.cmake" ] && [ -f "$final/bin/Qt6Charts.dll" ]
echo "qt6-charts $charts_version" >"$charts_mark"
cd /
rm -rf "$work"
echo "build-qt-windows: Qt Charts done in $(( $(date +%s) - charts_started )) s" >&2
fi
echo "$final"
