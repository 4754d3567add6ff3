#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows build, cross-built here with mingw-w64 against a Qt for Windows that
# tools/build-qt-windows.sh builds once per machine, and its test suite run under wine.
#
#   tools/windows.sh build <build folder> [jobs]   the program, its zip and its installer
#                                                  (make windows)
#   tools/windows.sh test  <build folder> [jobs]   + the tests, under wine (make test-windows)
#
# The web panels show their link (Qt WebEngine is not built for mingw); the benchmarks are
# left out. The tests run in a wine prefix of the build folder, with an X server of their
# own; both are started here and ended when the tests end.
set -euo pipefail
mode=${1:-}
build=$(realpath -m "${2:-build-windows}")
jobs=${3:-$(nproc)}
cd "$(dirname "$0")/.."

bash tools/install-deps.sh windows
qt=$(JOBS=$jobs bash tools/build-qt-windows.sh)

cmake -S . -B "$build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$PWD/packaging/windows/mingw64.cmake" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_PREFIX_PATH="$qt" -DCMAKE_FIND_ROOT_PATH="$qt" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DMAGCALC_WEBENGINE=OFF -DMAGCALC_BENCH=OFF >/dev/null

case "$mode" in
  build)
    cmake --build "$build" -j "$jobs" --target magcalc_windows_packages
    exit 0 ;;
  test)
    cmake --build "$build" -j "$jobs" --target all magcalc_windows_packages ;;
  *) echo "usage: $0 build|test <build folder> [jobs]" >&2; exit 2 ;;
esac

# --- The tests under wine, with their own X server and wine server ----------------------
export WINEPREFIX=$build/wine
wineserver=/usr/lib/wine/wineserver
xvfb_pid=
cleanup() {
  "$wineserver" -k 2>/dev/null || true
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM
# A server this prefix kept from an interrupted run would never end by itself.
"$wineserver" -k 2>/dev/null || true

display_fd=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$display_fd" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$display_fd" ] && break; sleep 0.1; done
export DISPLAY=:$(head -1 "$display_fd")
rm -f "$display_fd"
[ "$DISPLAY" != : ] || { echo "test-windows: Xvfb did not start" >&2; exit 1; }

# One wine server for the whole run instead of one per test program, started once the
# prefix is there (the wrapper makes it when it is not) and no other server is left. Wine's
# own services start with the first program and stay: they are started here, away from the
# output of the tests (ctest would wait for the end of output that they hold open).
"$build/wine-run.sh" cmd /c exit </dev/null >/dev/null 2>&1
"$wineserver" -w
"$wineserver" -p
"$build/wine-run.sh" cmd /c exit </dev/null >/dev/null 2>&1
cd "$build"
ctest --output-on-failure -j "$jobs"
