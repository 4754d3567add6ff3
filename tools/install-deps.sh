#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages (Debian 12 or 13) that building, running and testing magcalc need.
# Each package is checked with dpkg first; only missing ones are installed, through
# apt-get (with sudo when not root). Nothing is fetched from anywhere but apt's sources.
#
#   tools/install-deps.sh            build, run and test
#   tools/install-deps.sh bench      + what the benchmarks need (Xvfb with openbox; speedcrunch, a
#                                      peer measured beside, where the release has it)
#   tools/install-deps.sh fuzz       + the release's clang and its sanitizer runtimes
#   tools/install-deps.sh desktop    + the real desktop pieces the desktop tests start: X server,
#                                      window managers, Wayland compositors (weston, mutter,
#                                      KWin), accessibility bus, platform themes, and a screen
#                                      reader (Orca, with speech-dispatcher and espeak-ng) whose
#                                      debug log the screen-reader test reads, and stress-ng
#                                      (every core busy while a test runs)
#   tools/install-deps.sh windows    + the Windows cross build and its test under wine:
#                                      mingw-w64, wine, Xvfb, zip, the installer maker (NSIS),
#                                      the executable reader (pefile), the source tools and
#                                      what cross-building Qt's base needs
#   tools/install-deps.sh lint       + Debian's checkers of the package and its files: lintian,
#                                      appstreamcli, desktop-file-validate, man and groff,
#                                      rsvg-convert (the scalable icon and the frequency
#                                      window's SVG as another renderer draws them)
#   tools/install-deps.sh format     + clang-format and git, for make format-check
#   tools/install-deps.sh debootstrap  + what tools/test-debian13.sh needs to make its root
#
# Another package manager at work (a second install, a desktop's updater) holds apt's locks:
# the package lists' (apt-get update), the download folder's and dpkg's (apt-get install).
# apt itself waits only for dpkg's (DPkg::Lock::Timeout), so the script waits for all three
# before each apt-get, saying once who holds which, for at most MAGCALC_APT_WAIT seconds in
# all (600 unless set), and then ends with status 1 and the holder's name.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

packages=(
  g++ cmake ninja-build make pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins qt6-wayland libgl-dev
  libwayland-dev libwayland-bin wayland-protocols  # the Wayland protocols' client code (ui/)
  qt6-webengine-dev
  qt6-charts-dev  # the frequency window's plot module
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-wqy-microhei fonts-dejavu-core
  qt6-translations-l10n
  locales dpkg-dev file
  appstream  # the AppStream metainfo is written for the version at hand (packaging/)
)
for extra in "$@"; do
  case "$extra" in
    bench) packages+=(xvfb xauth dbus-daemon openbox)
      # The peer measured beside, where the release has it (Debian 13 has none).
      if apt-cache show speedcrunch >/dev/null 2>&1; then packages+=(speedcrunch); fi ;;
    fuzz)
      clang=$(bash "$here/clang-version.sh")
      packages+=("clang-$clang" "libclang-rt-$clang-dev") ;;
    desktop) packages+=(
        xvfb xauth x11-utils xdotool wmctrl imagemagick python3 python3-xlib
        openbox xfwm4 dbus dbus-x11
        weston mutter kwin-wayland
        at-spi2-core python3-pyatspi gir1.2-atspi-2.0 libglib2.0-bin
        qt6ct qt6-gtk-platformtheme gnome-themes-extra
        orca speech-dispatcher speech-dispatcher-espeak-ng espeak-ng
        stress-ng) ;;
    windows) packages+=(g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wine64
                        xvfb xauth zip unzip dpkg-dev xz-utils perl python3
                        googletest qt6-base-private-dev imagemagick icoutils xdotool x11-utils
                        nsis python3-pefile) ;;
    lint) packages+=(lintian appstream desktop-file-utils man-db groff-base librsvg2-bin
                     imagemagick file binutils) ;;
    format) packages+=(clang-format git) ;;
    debootstrap) packages+=(debootstrap debian-archive-keyring git) ;;
    *) echo "install-deps: unknown group '$extra'" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

as_root() {
  if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi
}

apt_wait=${MAGCALC_APT_WAIT:-600}
apt_deadline=$((SECONDS + apt_wait))

# apt's lock files, where apt's configuration (APT_CONFIG too) puts them.
apt_locks() {
  local lists='' archives='' status=''
  eval "$(apt-config shell lists Dir::State::lists/d archives Dir::Cache::archives/d \
                           status Dir::State::status/f)"
  printf '%s\n' "${lists}lock" "${archives}lock" "$(dirname "$status")/lock-frontend"
}

# "FILE (process PID, NAME)" for the first of apt's locks that a process holds, nothing when
# all are free. apt's locks are fcntl locks, which the kernel lists in /proc/locks by device and
# inode; no tool is needed, and the probe takes no lock itself.
apt_lock_holder() {
  local file dev ino id pid
  while read -r file; do
    [ -e "$file" ] || continue
    read -r dev ino < <(stat -L -c '%d %i' "$file")
    id=$(printf '%02x:%02x:%d' $(((dev >> 8) & 0xfff)) $(((dev & 0xff) | ((dev >> 12) & 0xfff00))) "$ino")
    pid=$(awk -v id="$id" '$2 != "->" && $6 == id { print $5; exit }' /proc/locks)
    if [ -n "$pid" ]; then
      echo "$file (process $pid, $(cat "/proc/$pid/comm" 2>/dev/null || echo gone))"
      return
    fi
  done < <(apt_locks)
}

wait_for_apt() {
  local holder told=''
  while holder=$(apt_lock_holder) && [ -n "$holder" ]; do
    if [ "$SECONDS" -ge "$apt_deadline" ]; then
      echo "install-deps: apt is still busy after ${apt_wait} s: $holder holds its lock;" \
           "run this again when that has finished (MAGCALC_APT_WAIT sets the wait in seconds)" >&2
      exit 1
    fi
    if [ -z "$told" ]; then
      echo "install-deps: waiting for another package manager: $holder holds apt's lock" \
           "(at most ${apt_wait} s)" >&2
      told=1
    fi
    sleep 1
  done
}

# apt-get once apt's locks are free; again after a failure when another program took one of
# them between the look and apt's start.
apt_get() {
  local rc
  while :; do
    wait_for_apt
    rc=0
    as_root apt-get -o DPkg::Lock::Timeout="$apt_wait" "$@" || rc=$?
    [ "$rc" != 0 ] && [ -n "$(apt_lock_holder)" ] || return "$rc"
  done
}

if [ ${#missing[@]} -gt 0 ]; then
  echo "install-deps: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt_get update -qq
  apt_get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Tests also run under a comma-decimal locale; make sure one exists.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  echo "install-deps: generating de_DE.UTF-8"
  if [ -f /etc/locale.gen ]; then
    as_root sed -i 's/^# *\(de_DE.UTF-8 UTF-8\)/\1/' /etc/locale.gen
    grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' | as_root tee -a /etc/locale.gen >/dev/null
    as_root locale-gen >/dev/null
  else
    as_root localedef -i de_DE -f UTF-8 de_DE.UTF-8
  fi
fi
