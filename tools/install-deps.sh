#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages (Debian 12 or 13) that building, running and testing magcalc need.
# Each package is checked with dpkg first; only missing ones are installed, through
# apt-get (with sudo when not root). Nothing is fetched from anywhere but apt's sources.
#
#   tools/install-deps.sh            build, run and test
#   tools/install-deps.sh bench      + what the benchmarks need (Xvfb; speedcrunch, a peer measured beside)
#   tools/install-deps.sh fuzz       + the release's clang and its sanitizer runtimes
#   tools/install-deps.sh desktop    + the real desktop pieces the desktop tests start: X server,
#                                      window managers, Wayland compositors (weston, mutter,
#                                      KWin), accessibility bus, platform themes, and a screen
#                                      reader (Orca, with speech-dispatcher and espeak-ng) whose
#                                      debug log the screen-reader test reads
#   tools/install-deps.sh windows    + the Windows cross build and its test under wine:
#                                      mingw-w64, wine, Xvfb, zip, the installer maker (NSIS),
#                                      the executable reader (pefile), the source tools and
#                                      what cross-building Qt's base needs
#   tools/install-deps.sh lint       + Debian's checkers of the package and its files: lintian,
#                                      appstreamcli, desktop-file-validate, man and groff,
#                                      rsvg-convert (the scalable icon as desktops draw it)
#   tools/install-deps.sh format     + clang-format and git, for make format-check
#   tools/install-deps.sh debootstrap  + what tools/test-debian13.sh needs to make its root
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

packages=(
  g++ cmake ninja-build make pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins qt6-wayland libgl-dev
  libwayland-dev libwayland-bin wayland-protocols  # the Wayland protocols' client code (ui/)
  qt6-webengine-dev
  qt6-charts-dev qt6-svg-dev  # the frequency window's plot module (SVG: its pictures as SVG)
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-wqy-microhei fonts-dejavu-core
  qt6-translations-l10n
  locales dpkg-dev file
  appstream  # the AppStream metainfo is written for the version at hand (packaging/)
)
for extra in "$@"; do
  case "$extra" in
    bench) packages+=(xvfb xauth speedcrunch) ;;
    fuzz)
      clang=$(bash "$here/clang-version.sh")
      packages+=("clang-$clang" "libclang-rt-$clang-dev") ;;
    desktop) packages+=(
        xvfb xauth x11-utils xdotool wmctrl imagemagick python3 python3-xlib
        openbox xfwm4 dbus dbus-x11
        weston mutter kwin-wayland
        at-spi2-core python3-pyatspi gir1.2-atspi-2.0 libglib2.0-bin
        qt6ct qt6-gtk-platformtheme gnome-themes-extra
        orca speech-dispatcher speech-dispatcher-espeak-ng espeak-ng) ;;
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

if [ ${#missing[@]} -gt 0 ]; then
  echo "install-deps: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  as_root apt-get -o DPkg::Lock::Timeout=600 update -qq
  as_root apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}"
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
