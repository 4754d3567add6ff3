#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What a packager and a user see of the program before any window: its command line without a
# display, its manual page, its desktop entry and AppStream metainfo, its icon, the hardening
# of its ELF files. One group of checks per call:
#   package_test.sh command-line|man-page|desktop|icons
#   package_test.sh hardening ELF-FILE...
# Paths and the expected version and id come from the environment (tests/package/CMakeLists.txt).
set -euo pipefail
group=$1
# (hardening takes the ELF files as arguments and needs none of these).
[ "$group" = hardening ] ||
  : "${MAGCALC_PROGRAM:?}" "${MAGCALC_VERSION:?}" "${MAGCALC_APP_ID:?}" "${MAGCALC_BUILD:?}" "${MAGCALC_SOURCE:?}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# The program with no display at all: no X or Wayland server, no session bus, and a platform
# plugin that does not exist, so that anything that made the QApplication would abort.
# Only the locale and the sanitizer build's settings (its suppressions) are kept.
bare_environment=(PATH="$PATH" HOME="$work" LC_ALL="${LC_ALL:-C.UTF-8}" QT_QPA_PLATFORM=no-such-platform)
for v in ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS; do
  [ -z "${!v:-}" ] || bare_environment+=("$v=${!v}")
done
run_without_display() {
  env -i "${bare_environment[@]}" timeout 20 "$MAGCALC_PROGRAM" "$@" >"$work/out" 2>"$work/err"
}

# "^$" for nothing at all, otherwise a pattern one of its lines matches.
expect_output() {
  if [ "$1" = "^$" ]; then [ ! -s "$2" ]; else grep -Eq -- "$1" "$2"; fi
}

command_line() {
  # arguments | exit status | standard output | standard error (see expect_output)
  local cases=(
    "--help|0|^Usage: magcalc \[options\]|^$"
    "-h|0|^Usage: magcalc \[options\]|^$"
    "--version|0|^magcalc ${MAGCALC_VERSION//./\\.}$|^$"
    "-v|0|^magcalc ${MAGCALC_VERSION//./\\.}$|^$"
    "-platform offscreen -style fusion -reverse --version|0|^magcalc ${MAGCALC_VERSION//./\\.}$|^$"
    "--version --frobnicate|2|^$|unknown option '--frobnicate'"
    "--frobnicate|2|^$|^magcalc: unknown option '--frobnicate'"
    "--frobnicate=3|2|^$|unknown option '--frobnicate'"
    "-x|2|^$|unknown option '-x'"
    "notes.txt|2|^$|unexpected argument 'notes.txt'"
    "-platform|2|^$|-platform"
    "wire --diameter 1 --frequency 100k|0|^100000,0\.2105422,0\.209026553,|^$"
    "wire --diameter 1 --from 1k --to 1M --strands 100 --strand-diameter 0.1|0|^frequency_hz,.*,rdc_litz_ohm$|^$"
    "awg --temperature 75|0|^0000,11\.684,|^$"
    "wire --diameter 0 --frequency 1k|2|^$|^magcalc wire: --diameter"
    "awg --material gold|2|^$|^magcalc awg: --material"
  )
  local c args status out err rc
  for c in "${cases[@]}"; do
    IFS='|' read -r args status out err <<<"$c"
    # shellcheck disable=SC2086
    run_without_display $args && rc=0 || rc=$?
    [ "$rc" = "$status" ] || fail "magcalc $args: exit $rc, expected $status ($(head -c 300 "$work/err"))"
    expect_output "$out" "$work/out" || fail "magcalc $args: standard output $(head -c 300 "$work/out")"
    expect_output "$err" "$work/err" || fail "magcalc $args: standard error $(head -c 300 "$work/err")"
  done
  # No display at all (as from an ssh session): one line on standard error that names what is
  # missing and QT_QPA_PLATFORM, status 1, instead of Qt's abort. A display named, or a platform
  # that needs none, and Qt is left to start (the run below, and the one after it).
  local display_cases=(
    "|DISPLAY \(X11\) and WAYLAND_DISPLAY \(Wayland\) are not set"
    "QT_QPA_PLATFORM=xcb|DISPLAY \(X11\) is not set for the platform 'xcb'"
    "QT_QPA_PLATFORM=wayland|WAYLAND_DISPLAY \(Wayland\) is not set for the platform 'wayland'"
    "QT_QPA_PLATFORM=wayland;xcb|DISPLAY \(X11\) and WAYLAND_DISPLAY \(Wayland\) are not set"
    "WAYLAND_DISPLAY=wayland-77 QT_QPA_PLATFORM=xcb|DISPLAY \(X11\) is not set"
    "DISPLAY= WAYLAND_DISPLAY=|DISPLAY \(X11\) and WAYLAND_DISPLAY \(Wayland\) are not set"
  )
  local vars message
  for c in "${display_cases[@]}"; do
    IFS='|' read -r vars message <<<"$c"
    # shellcheck disable=SC2086
    env -i "${bare_environment[@]}" env -u QT_QPA_PLATFORM $vars timeout 20 "$MAGCALC_PROGRAM" \
      >"$work/out" 2>"$work/err" && rc=0 || rc=$?
    [ "$rc" = 1 ] || fail "magcalc with no display ($vars): exit $rc, expected 1 ($(head -c 300 "$work/err"))"
    [ ! -s "$work/out" ] || fail "magcalc with no display ($vars): standard output $(head -c 300 "$work/out")"
    [ "$(wc -l <"$work/err")" = 1 ] && grep -Eq "^magcalc: no display .*$message.*QT_QPA_PLATFORM" "$work/err" \
      || fail "magcalc with no display ($vars): standard error $(head -c 500 "$work/err")"
  done
  # Qt's options still reach the QApplication: -platform overrides the missing plugin above.
  env -i "${bare_environment[@]}" QTWEBENGINE_DISABLE_SANDBOX=1 \
    "$MAGCALC_PROGRAM" -platform offscreen >"$work/run" 2>&1 &
  local pid=$!
  sleep 3
  if kill -0 "$pid" 2>/dev/null; then
    kill -TERM "$pid"; wait "$pid" 2>/dev/null || true
  else
    fail "magcalc -platform offscreen ended early: $(head -c 500 "$work/run")"
  fi
}

man_page() {
  local page="$MAGCALC_BUILD/packaging/magcalc.1.gz"
  # As lintian renders it: every warning of man and groff counts.
  LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" \
    >/dev/null 2>"$work/warnings" || fail "man $page failed"
  [ ! -s "$work/warnings" ] || fail "the manual page has warnings: $(cat "$work/warnings")"
  LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$page" 2>/dev/null | col -b >"$work/page"
  grep -q "magcalc $MAGCALC_VERSION" "$work/page" || fail "the manual page is not of version $MAGCALC_VERSION"
  # Every option of --help, and the environment the program reads.
  run_without_display --help || true
  local option
  for option in $(grep -Eo -- '(^|[ ,])--?[a-z][a-z-]*' "$work/out" | tr -d ' ,' | sort -u) \
                QT_QPA_PLATFORM QTWEBENGINE_DISABLE_SANDBOX QT_LOGGING_RULES magcalc.web magcalc.ui \
                "/usr/share/applications/$MAGCALC_APP_ID.desktop"; do
    grep -q -- "$option" "$work/page" || fail "the manual page does not mention $option"
  done
}

desktop() {
  local entry="$MAGCALC_SOURCE/packaging/$MAGCALC_APP_ID.desktop"
  local metainfo="$MAGCALC_BUILD/packaging/$MAGCALC_APP_ID.metainfo.xml"
  desktop-file-validate "$entry" >"$work/out" 2>&1 || fail "desktop-file-validate failed"
  [ ! -s "$work/out" ] || fail "desktop-file-validate: $(cat "$work/out")"
  # The whole installed tree: metainfo, the entry it launches and the icon, together.
  DESTDIR="$work/root" cmake --install "$MAGCALC_BUILD" --prefix /usr >/dev/null
  appstreamcli validate --pedantic --no-net --no-color "$metainfo" >"$work/out" 2>&1 \
    || fail "appstreamcli validate failed"
  appstreamcli validate-tree --pedantic --no-net --no-color "$work/root" >>"$work/out" 2>&1 \
    || fail "appstreamcli validate-tree failed"
  if grep -Ev '^(✔ )?Validation was successful\.?$|^$' "$work/out" >"$work/messages"; then
    fail "appstreamcli: $(cat "$work/messages")"
  fi
  grep -q "<id>$MAGCALC_APP_ID</id>" "$metainfo" || fail "metainfo id is not $MAGCALC_APP_ID"
  grep -q "<launchable type=\"desktop-id\">$MAGCALC_APP_ID.desktop</launchable>" "$metainfo" \
    || fail "metainfo does not launch $MAGCALC_APP_ID.desktop"
  grep -q 'xml:lang="zh-CN"' "$metainfo" || fail "metainfo has no Chinese texts"
  # The newest release of the metainfo and of the changelog is the program's version.
  local newest
  newest=$(grep -o '<release version="[^"]*"' "$metainfo" | head -n 1 | cut -d'"' -f2)
  [ "$newest" = "$MAGCALC_VERSION" ] || fail "metainfo's newest release is $newest, not $MAGCALC_VERSION"
  newest=$(head -n 1 "$MAGCALC_SOURCE/packaging/changelog" | sed -n 's/^magcalc (\([^)]*\)).*/\1/p')
  [ "$newest" = "$MAGCALC_VERSION" ] || fail "the changelog's newest entry is $newest, not $MAGCALC_VERSION"
  # The screenshot is the README's picture of the main window.
  grep -q '<image>https://[^<]*/docs/main-window.png</image>' "$metainfo" \
    || fail "metainfo's screenshot is not docs/main-window.png"
  [ -f "$MAGCALC_SOURCE/docs/main-window.png" ] || fail "docs/main-window.png is missing"
  grep -q "^Icon=magcalc$" "$entry" || fail "the desktop entry's icon is not magcalc"
}

# Mean difference of two pictures of the same size, 0 (same) to 1, over colour and alpha.
difference() {
  # compare exits 1 when the pictures differ at all: its figure is what counts.
  { compare -metric RMSE "$1" "$2" null: 2>&1 || true; } | sed -n 's/.*(\([0-9.e+-]*\)).*/\1/p'
}

icons() {
  local size png info
  for size in 16 22 24 32 48 64 128 256; do
    png="$work/root/usr/share/icons/hicolor/${size}x${size}/apps/magcalc.png"
    [ -f "$png" ] || { fail "no ${size}x${size} icon"; continue; }
    info=$(file -b "$png")
    [[ "$info" == "PNG image data, $size x $size,"* ]] || fail "${size}x${size} icon is $info"
    # Compressed: a PNG stored without compression takes more than its 4 bytes a pixel, and
    # the large one, mostly flat colour, compresses to well under a quarter of that.
    local limit=$((size * size * 4))
    [ "$size" -lt 128 ] || limit=$((limit / 4))
    [ "$(stat -c %s "$png")" -lt "$limit" ] || fail "${size}x${size} icon is not compressed"
  done
  local svg="$work/root/usr/share/icons/hicolor/scalable/apps/magcalc.svg"
  [ -f "$svg" ] || fail "no scalable icon"
  # The scalable icon is the same drawing as the pictures: rendered as the desktops render it.
  for size in 48 256; do
    rsvg-convert -w "$size" -h "$size" "$svg" -o "$work/svg$size.png"
    local d
    d=$(difference "$work/svg$size.png" "$work/root/usr/share/icons/hicolor/${size}x${size}/apps/magcalc.png")
    awk -v d="$d" 'BEGIN { exit !(d != "" && d < 0.03) }' \
      || fail "the SVG icon differs from the ${size}x${size} picture (RMSE $d)"
  done
  # The program's window icon is the theme's 256 picture, not a second copy.
  [ "$(readlink "$work/root/usr/lib/magcalc/magcalc.png")" = "../../share/icons/hicolor/256x256/apps/magcalc.png" ] \
    || fail "lib/magcalc/magcalc.png is not a link to the theme's icon"
}

# Stack protector, BIND_NOW and relro in every ELF file; the checked C library functions
# wherever a function that has a checked variant is called (lintian's rule). As lintian,
# memcpy, memmove and memset do not count: the compiler calls them for copies whose size it
# cannot know (Qt's containers growing), which no checked variant could check.
hardening() {
  local elf
  for elf in "$@"; do
    readelf -d -W "$elf" >"$work/dynamic"
    readelf -l -W "$elf" >"$work/segments"
    readelf --dyn-syms -W "$elf" | awk '$7 == "UND" { sub(/@.*/, "", $8); print $8 }' >"$work/imports"
    grep -q 'BIND_NOW' "$work/dynamic" || fail "$elf: no BIND_NOW"
    grep -q 'GNU_RELRO' "$work/segments" || fail "$elf: no relro"
    grep -qx '__stack_chk_fail' "$work/imports" || fail "$elf: no stack protector"
    if grep -Eqx '(str(n?cpy|n?cat)|v?s?n?printf|v?fprintf|read|fgets|realpath)' \
         "$work/imports"; then
      grep -Eqx '__.*_chk' "$work/imports" || fail "$elf: no fortified functions"
    fi
  done
}

case "$group" in
  command-line) command_line ;;
  man-page) man_page ;;
  desktop) desktop ;;
  icons) DESTDIR="$work/root" cmake --install "$MAGCALC_BUILD" --prefix /usr >/dev/null; icons ;;
  hardening) shift; hardening "$@" ;;
  *) echo "package_test: unknown group $group" >&2; exit 2 ;;
esac
[ "$failures" = 0 ] || { echo "$failures failure(s)" >&2; exit 1; }
echo "package_test $group: ok"
