#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# magcalc on Debian 13 ("trixie", Qt 6.8), tested from a Debian 12 machine: a fresh clone of
# one commit runs `make test` inside a Debian 13 root, and then the start-up benchmark prints
# the start-up ratio against the floor program (and the first paint, memory and web panel).
#
#   tools/test-debian13.sh                  the commit checked out here (HEAD)
#   tools/test-debian13.sh REF              a branch, tag or commit of this repository
#   tools/test-debian13.sh --repo PATH [REF]  of another clone or worktree (default its HEAD)
#
# Only committed work is tested: the clone is of the commit, not of the working tree.
#
# The root is made once with debootstrap (minbase) into the cache folder (tools/cache-root.sh),
# in a temporary folder renamed when complete, so an interrupted run leaves nothing
# half-made; every run then installs, with the project's own tools/install-deps.sh, what the
# commit needs and the root still lacks. proc, sys, dev, dev/pts and dev/shm (the browser
# engine's shared memory) are mounted into the root for the run and unmounted afterwards,
# whatever happens.
#
# Environment: JOBS (parallel build jobs, default all cores); MAGCALC_CACHE (see
# tools/cache-root.sh); MAGCALC_DEBIAN_MIRROR (default: the Debian mirror named by this
# system's apt sources).
set -euo pipefail

self=$(readlink -f "$0")
here=$(dirname "$self")

if [ "$(id -u)" != 0 ]; then
  # debootstrap, chroot and mount need root; the cache is then root's.
  exec sudo --preserve-env=JOBS,MAGCALC_CACHE,MAGCALC_DEBIAN_MIRROR bash "$self" "$@"
fi

# The repository may belong to the user who called sudo.
git() { command git -c safe.directory='*' "$@"; }

repo=$(cd "$here/.." && pwd)
ref=HEAD
while [ $# -gt 0 ]; do
  case "$1" in
    --repo) repo=${2:?--repo needs a path}; shift 2 ;;
    -h|--help) sed -n '2,21p' "$self" | sed 's/^# \{0,1\}//'; exit 0 ;;
    -*) echo "test-debian13: unknown option '$1'" >&2; exit 2 ;;
    *) ref=$1; shift ;;
  esac
done
repo=$(git -C "$repo" rev-parse --show-toplevel)
commit=$(git -C "$repo" rev-parse --verify --quiet "$ref^{commit}") \
  || { echo "test-debian13: '$ref' is no commit in $repo" >&2; exit 2; }
if [ -n "$(git -C "$repo" status --porcelain --untracked-files=no 2>/dev/null)" ] && [ "$ref" = HEAD ]; then
  echo "test-debian13: $repo has uncommitted changes; testing the commit $commit without them" >&2
fi
jobs=${JOBS:-$(nproc)}

source "$here/cache-root.sh"
source "$here/apt-sources.sh"
cache=$(magcalc_cache_root)
root=$cache/debian13-root
suite=trixie

started=$(date +%s)
say() { printf 'test-debian13 [%4ds]: %s\n' $(( $(date +%s) - started )) "$*"; }

# The Debian mirror of this system's apt sources: the one that serves the system's own
# release, else the first that serves a plain suite (no -updates, -security).
mirror_candidates() {
  apt_deb_entries | awk -F '\t' '{ print $2, $3 }'
}
debian_mirror() {
  if [ -n "${MAGCALC_DEBIAN_MIRROR:-}" ]; then
    echo "$MAGCALC_DEBIAN_MIRROR"
    return
  fi
  local codename candidates chosen
  codename=$(. /etc/os-release 2>/dev/null && printf '%s' "${VERSION_CODENAME:-}")
  candidates=$(mirror_candidates)
  chosen=$(awk -v c="$codename" 'c != "" && $2 == c { print $1; exit }' <<<"$candidates")
  [ -n "$chosen" ] || chosen=$(awk '$2 !~ /[-\/]/ { print $1; exit }' <<<"$candidates")
  if [ -z "$chosen" ]; then
    echo "test-debian13: no Debian mirror in apt's sources; set MAGCALC_DEBIAN_MIRROR" >&2
    return 1
  fi
  echo "$chosen"
}

# Everything mounted below a folder, deepest first.
mounts_under() {
  findmnt -rn -o TARGET | awk -v d="$1/" 'index($0 "/", d) == 1' | sort -r
}
# Ends what this script started inside a root (a server a test left behind would keep its
# mounts busy), then unmounts everything below it.
release_root() {
  local dir=$1 pid left m
  [ -d "$dir" ] || return 0
  for pass in TERM KILL; do
    left=0
    for pid in $(ls /proc | grep -E '^[0-9]+$'); do
      [ "$(readlink "/proc/$pid/root" 2>/dev/null)" = "$dir" ] || continue
      kill -s "$pass" "$pid" 2>/dev/null && left=1
    done
    [ "$left" = 1 ] && [ "$pass" = TERM ] && sleep 1
  done
  for m in $(mounts_under "$dir"); do
    umount "$m" 2>/dev/null || umount -l "$m"
  done
}
remove_tree() {
  release_root "$1"
  rm -rf --one-file-system "$1"
}

# The long steps run in the background and are waited for, so that a signal to this script
# alone (not only Ctrl-C to the whole group) ends them and cleans up at once.
step=""
waited() {
  "$@" &
  step=$!
  local rc=0
  wait "$step" || rc=$?
  step=""
  return "$rc"
}

tmp=""
cleanup() {
  local rc=$?
  trap - EXIT INT TERM HUP
  if [ -n "$step" ]; then
    kill -TERM "$step" 2>/dev/null || true
    wait "$step" 2>/dev/null || true
  fi
  release_root "$root"
  [ -z "$tmp" ] || { remove_tree "$tmp"; rm -f "$tmp.log"; }
  exit "$rc"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

mkdir -p "$cache"
# One run at a time per root (CI and a developer may share a machine).
exec 9>"$cache/debian13-root.lock"
if ! flock -n 9; then
  say "another run is using the root; waiting"
  flock 9
fi

# What an earlier run that was killed outright may have left.
release_root "$root"
for stale in "$cache"/debian13-root.new.*; do
  [ -e "$stale" ] || continue
  [ ! -d "$stale" ] || say "removing the unfinished root $stale"
  remove_tree "$stale"
done

if [ ! -d "$root" ]; then
  bash "$here/install-deps.sh" debootstrap
  mirror=$(debian_mirror)
  tmp=$(mktemp -d "$cache/debian13-root.new.XXXXXX")
  chmod 755 "$tmp"  # the root's own /: apt and others work in it as other users too
  say "making the Debian 13 root (debootstrap --variant=minbase $suite) in $root"
  waited debootstrap --variant=minbase "$suite" "$tmp" "$mirror" >"$tmp.log" 2>&1 \
    || { tail -n 30 "$tmp.log" >&2; rm -f "$tmp.log"; exit 1; }
  rm -f "$tmp.log"
  release_root "$tmp"
  mv "$tmp" "$root"
  tmp=""
  say "root made"
fi

mount -t proc proc "$root/proc"
mount -t sysfs sysfs "$root/sys" 2>/dev/null || mount --rbind /sys "$root/sys"
mount --bind /dev "$root/dev"
mount --bind /dev/pts "$root/dev/pts"
mount -t tmpfs -o mode=1777,nosuid,nodev shm "$root/dev/shm"
cp -L /etc/resolv.conf "$root/etc/resolv.conf"

# A fresh clone of the commit, built from nothing.
work=$root/build/magcalc
rm -rf --one-file-system "$work"
mkdir -p "$root/build"
git clone -q --no-hardlinks "$repo" "$work"
git -C "$work" cat-file -e "$commit^{commit}" 2>/dev/null || git -C "$work" fetch -q "$repo" "$commit"
git -C "$work" -c advice.detachedHead=false checkout -q --detach "$commit"
say "testing $(git -C "$work" log -1 --format='%h %s' "$commit")"

# What runs inside the root, in the fresh clone: as a user would, then the start-up figures.
in_root() {
  set -euo pipefail
  cd /build/magcalc
  local t0 t1 t2 t3 qt
  t0=$(date +%s)
  # An earlier run stopped in the middle of installing leaves packages half set up.
  DEBIAN_FRONTEND=noninteractive dpkg --configure -a
  # make itself is among the packages; the start-up figures need the benchmarks' group (Xvfb).
  bash tools/install-deps.sh bench
  t1=$(date +%s)
  make test JOBS="$JOBS"
  t2=$(date +%s)
  qt=$(dpkg-query -W -f='${Version}' libqt6core6t64 2>/dev/null | sed 's/[+~-].*//')
  echo "== start-up benchmark (Qt $qt)"
  ./build/bench/magcalc_startup_bench --platform all --live-runs 1 | tee /tmp/startup.txt
  t3=$(date +%s)
  echo "== Debian 13, Qt $qt: packages $((t1 - t0)) s, make test $((t2 - t1)) s, start-up benchmark $((t3 - t2)) s"
  # Per platform: the start-up (median of the pair ratios to first paint and idle, target
  # x1.25), the first paint alone (target x1.10), memory and the web panel. Older benchmarks
  # print the first paint in the start-up line.
  awk -v qt="$qt" '
    function figure(line, after,   r) { r = line; sub(".*" after, "", r); sub(/[^0-9.].*/, "", r); return r }
    function verdict(r, target) { return r == "" ? "no figure" : (r + 0 <= target ? "met" : "NOT met") }
    /^-- platform/ { platform = $3; order[++platforms] = platform }
    /ratio of medians/ {
      startup[platform] = figure($0, "median of pair ratios x")
      if ($0 ~ /first paint: x/) paint[platform] = figure($0, "first paint: x")
    }
    /first paint alone: median of pair ratios x/ { paint[platform] = figure($0, "first paint alone: median of pair ratios x") }
    /^2\. memory/ { getline; memory[platform] = figure($0, ": x") }
    /web panel live/ { panel[platform] = $0 ~ /no page/ ? "no page loaded" : "page loaded " figure($0, "page loaded ") " ms after start" }
    END {
      for (i = 1; i <= platforms; i++) {
        p = order[i]
        if (!(p in startup)) continue
        printf "Debian 13, Qt %s, %s: start-up x%s of the floor (target <= x1.25: %s); first paint alone x%s (target <= x1.10: %s); memory x%s; web panel: %s\n",
          qt, p, startup[p], verdict(startup[p], 1.25), paint[p], verdict(paint[p], 1.10), memory[p], panel[p]
      }
    }' /tmp/startup.txt
}

waited chroot "$root" /usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM="${TERM:-dumb}" JOBS="$jobs" \
  PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
  /bin/bash -c "$(declare -f in_root); in_root"
say "done"
