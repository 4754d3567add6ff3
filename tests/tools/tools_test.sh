#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The developer's tools as a developer meets them: the format check on files laid out well and
# badly, the feature summary of the configure step with each optional part found and left out,
# and the desktop tests' second try named at the end of the suite. One group per call:
#   tools_test.sh format-check|feature-summary|retries
# The source folder comes from the environment (MAGCALC_SOURCE, tests/tools/CMakeLists.txt).
set -euo pipefail
group=$1
: "${MAGCALC_SOURCE:?}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# A function and a struct in the house style, and the same laid out otherwise: the function
# with half the indents and its brace on the line of its head, the struct on one line.
well_laid_out_cpp='// SPDX-License-Identifier: GPL-3.0-or-later
namespace numeric {

int twice(int value)
{
    if (value > 0) {
        return 2 * value;
    }
    return 0;
}

}  // namespace numeric'
badly_laid_out_cpp=$(awk '{ match($0, /^ */); print substr($0, 1, RLENGTH / 2) substr($0, RLENGTH + 1) }' \
  <<<"${well_laid_out_cpp//$'\n'\{/ \{}")
well_laid_out_h='// SPDX-License-Identifier: GPL-3.0-or-later
struct Wire {
    double diameterMm;
};'
badly_laid_out_h="${well_laid_out_h%%$'\n'*}"$'\n'$(sed 1d <<<"$well_laid_out_h" | tr -s '\n ' ' ' | sed 's/ $//')

format_check() {
  # files in the repository (name=content variable, + for tracked) | exit status | a pattern
  # its standard error matches ("^$": empty), naming the file it finds fault with
  local cases=(
    "+a.cpp=well_laid_out_cpp +b.h=well_laid_out_h|0|^$"
    "+a.cpp=well_laid_out_cpp +sub/b.cpp=badly_laid_out_cpp|1|sub/b\.cpp:4:"
    "+b.h=badly_laid_out_h +a.cpp=well_laid_out_cpp|1|b\.h:2:"
    "+a.cpp=badly_laid_out_cpp +b.h=badly_laid_out_h|1|a\.cpp:.*b\.h:|"
    "+a.cpp=well_laid_out_cpp scratch.cpp=badly_laid_out_cpp|0|^$"
  )
  local c files status pattern repo f path variable rc n=0
  for c in "${cases[@]}"; do
    IFS='|' read -r files status pattern <<<"$c"
    n=$((n + 1))
    repo=$work/repo$n
    mkdir -p "$repo"
    git -C "$repo" init -q
    cp "$MAGCALC_SOURCE/.clang-format" "$repo/"
    for f in $files; do
      path=${f%%=*}
      variable=${f#*=}
      path=${path#+}
      mkdir -p "$(dirname "$repo/$path")"
      printf '%s\n' "${!variable}" >"$repo/$path"
      [ "${f:0:1}" != + ] || git -C "$repo" add "$path"
    done
    bash "$MAGCALC_SOURCE/tools/format-check.sh" -C "$repo" >"$work/out" 2>"$work/err" && rc=0 || rc=$?
    [ "$rc" = "$status" ] || fail "format check of $files: exit $rc, expected $status ($(head -c 400 "$work/err"))"
    if [ "$pattern" = "^$" ]; then
      [ ! -s "$work/err" ] || fail "format check of $files: it says $(head -c 400 "$work/err")"
    else
      tr '\n' ' ' <"$work/err" | grep -Eq -- "$pattern" ||
        fail "format check of $files: no $pattern in what it says: $(head -c 400 "$work/err")"
    fi
  done
}

# The configure step's summary: each part under "enabled" or "disabled", with what it
# costs where an optional package is left out.
summary_section() {
  # the lines of section $1 (enabled|disabled) of the summary in file $2
  awk -v want="$1" '
    /following features have been enabled:/ { section = "enabled"; next }
    /following features have been disabled:/ { section = "disabled"; next }
    /^ \* / && section == want' "$2"
}
feature_summary() {
  # environment of cmake | configure options | enabled parts | disabled parts (comma-separated)
  local everything_here="hardening,Wayland decorations,accessibility bus,web panels,tests,benchmarks"
  local cases=(
    "||$everything_here|sanitizers,fuzzing"
    "PKG_CONFIG_LIBDIR=/nonexistent|-DMAGCALC_WEBENGINE=OFF -DMAGCALC_TESTS=OFF -DMAGCALC_BENCH=OFF -DMAGCALC_HARDEN=OFF|accessibility bus|hardening,sanitizers,fuzzing,Wayland decorations,web panels,tests,benchmarks"
    "|-DMAGCALC_SANITIZE=address -DMAGCALC_BENCH=OFF|sanitizers,accessibility bus,Wayland decorations,tests|hardening,web panels,fuzzing,benchmarks"
  )
  local c environment options enabled disabled section parts part uncosted n=0
  for c in "${cases[@]}"; do
    IFS='|' read -r environment options enabled disabled <<<"$c"
    n=$((n + 1))
    # As make configures: its standard output dropped.
    # shellcheck disable=SC2086
    env $environment cmake -S "$MAGCALC_SOURCE" -B "$work/build$n" -G Ninja $options \
      >/dev/null 2>"$work/summary$n" ||
      { fail "configure with '$environment $options': $(tail -c 600 "$work/summary$n")"; continue; }
    for section in enabled disabled; do
      parts=$enabled
      [ "$section" = enabled ] || parts=$disabled
      summary_section "$section" "$work/summary$n" >"$work/section"
      IFS=, read -ra parts <<<"$parts"
      for part in "${parts[@]}"; do
        grep -q "^ \* $part, " "$work/section" ||
          fail "configure with '$environment $options': '$part' not among the $section parts: $(cat "$work/section")"
      done
    done
    # Each optional package left out says what that costs.
    uncosted=$(summary_section disabled "$work/summary$n" | grep -E "Wayland|D-Bus|WebEngine" | grep -v "without it" || true)
    [ -z "$uncosted" ] || fail "configure with '$environment $options': no cost told in: $uncosted"
  done
}

# A project of four desktop tests: one that fails on its first try only, one whose first try
# runs out of time, one that always fails, one that always passes; and one test without the
# label. The suite as make test runs it names exactly the first two; a run that stops before
# the desktop tests names none, whatever an earlier run left behind.
retries() {
  mkdir -p "$work/project"
  cat >"$work/project/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.25)
project(retries NONE)
enable_testing()
set(_once "if [ -e $ENV{MARKS}/$1 ]; then exit 0; fi; touch $ENV{MARKS}/$1")
add_test(NAME desktop.flaky COMMAND sh -c "${_once}; exit 1" sh flaky)
add_test(NAME desktop.slow COMMAND sh -c "${_once}; sleep 20" sh slow)
set_tests_properties(desktop.slow PROPERTIES TIMEOUT 2)
add_test(NAME desktop.broken COMMAND false)
add_test(NAME desktop.steady COMMAND true)
set_tests_properties(desktop.flaky desktop.slow desktop.broken desktop.steady PROPERTIES LABELS desktop)
add_test(NAME plain COMMAND sh -c "test ! -e $ENV{MARKS}/plain-fails")
CMAKE
  mkdir -p "$work/marks"
  MARKS=$work/marks cmake -S "$work/project" -B "$work/project/build" >/dev/null
  local rc
  (cd "$work/project/build" && MARKS=$work/marks bash "$MAGCALC_SOURCE/tools/ctest-all.sh" 4) \
    >"$work/out" 2>&1 && rc=0 || rc=$?
  [ "$rc" != 0 ] || fail "a run with an always failing desktop test passed"
  grep '^retried: ' "$work/out" | sort >"$work/retried"
  printf 'retried: %s (passed on its second try)\n' desktop.flaky desktop.slow >"$work/expected"
  cmp -s "$work/retried" "$work/expected" ||
    fail "retried tests named: $(cat "$work/retried"), expected desktop.flaky and desktop.slow"
  ci_summary_of_retries
  # The plain test fails now: the desktop tests do not run, and nothing is named.
  touch "$work/marks/plain-fails"
  (cd "$work/project/build" && MARKS=$work/marks bash "$MAGCALC_SOURCE/tools/ctest-all.sh" 4) \
    >"$work/out" 2>&1 && rc=0 || rc=$?
  [ "$rc" != 0 ] || fail "a run with a failing test passed"
  ! grep -q '^retried: ' "$work/out" || fail "a run without desktop tests named: $(grep '^retried: ' "$work/out")"
}

# The same suite as a stage of a CI run (.ci/run's stages and summary), beside a stage that
# passes and one that passes with a retried test of its own: the summary counts the stages
# alone, and names each retried test once, with its stage, apart from the stages' lines.
ci_summary_of_retries() {
  rm -f "$work/marks/flaky" "$work/marks/slow"
  printf 'echo "retried: desktop.other (passed on its second try)"\n' >"$work/other-stage.sh"
  local rc stages
  (
    cd "$work/project/build"
    # shellcheck source=../../tools/ci-stages.sh
    source "$MAGCALC_SOURCE/tools/ci-stages.sh"
    stage env MARKS="$work/marks" bash "$MAGCALC_SOURCE/tools/ctest-all.sh" 4
    stage true
    stage bash "$work/other-stage.sh"
    ci_summary
  ) >/dev/null 2>"$work/ci" && rc=0 || rc=$?
  [ "$rc" != 0 ] || fail "a CI run with a failing stage passed"
  sed -n '/^=== ci: summary$/,$p' "$work/ci" >"$work/summary"
  grep -q '^ci: 1 of 3 stages failed$' "$work/summary" ||
    fail "CI summary of three stages, one failed: $(tail -n 1 "$work/summary")"
  stages=$(grep -cE '^(ok|FAIL) ' "$work/summary" || true)
  [ "$stages" = 3 ] || fail "CI summary has $stages stage lines, expected 3: $(cat "$work/summary")"
  grep '^retried: ' "$work/summary" | sort >"$work/retried"
  printf 'retried: %s (passed on its second try)  [%s]\n' \
    desktop.flaky "env MARKS=$work/marks bash $MAGCALC_SOURCE/tools/ctest-all.sh 4" \
    desktop.other "bash $work/other-stage.sh" \
    desktop.slow "env MARKS=$work/marks bash $MAGCALC_SOURCE/tools/ctest-all.sh 4" |
    sort >"$work/expected"
  cmp -s "$work/retried" "$work/expected" ||
    fail "CI summary's retried tests: $(cat "$work/retried"), expected: $(cat "$work/expected")"
}

case "$group" in
  format-check) format_check ;;
  feature-summary) feature_summary ;;
  retries) retries ;;
  *) echo "tools_test: unknown group '$group'" >&2; exit 2 ;;
esac
[ "$failures" = 0 ] || { echo "tools_test $group: $failures failures" >&2; exit 1; }
echo "tools_test $group: ok"
