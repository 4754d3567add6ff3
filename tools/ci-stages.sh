# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# The stages of a CI run and their summary, for .ci/run (sourced by it):
#
#   stage CMD...   runs one stage, its output on standard error as it comes
#   ci_summary     the summary of every stage; status 1 when any stage failed
#
# Every stage runs, whatever became of the ones before it. The summary has one line per stage
# (result, time, command), then every test that passed only on its second try (the lines
# "retried: NAME ..." that tools/ctest-all.sh ends with), each with the stage it ran in, and
# last the count of stages that failed, of the stages alone.

ci_stages=()
ci_retried=()
ci_failed=0

stage() {
  local started=$SECONDS code log retried
  log=$(mktemp)
  echo "=== ci: $*" >&2
  # The stage's output as it comes, and kept for the lines tools/ctest-all.sh ends with.
  "$@" 2>&1 | tee "$log" >&2
  code=${PIPESTATUS[0]}
  if [ "$code" = 0 ]; then
    ci_stages+=("$(printf 'ok     %5ds  %s' $((SECONDS - started)) "$*")")
  else
    ci_stages+=("$(printf 'FAIL   %5ds  %s (exit %d)' $((SECONDS - started)) "$*" "$code")")
    ci_failed=$((ci_failed + 1))
  fi
  while IFS= read -r retried; do
    ci_retried+=("$(printf '%s  [%s]' "$retried" "$*")")
  done < <(grep -a '^retried: ' "$log")
  rm -f "$log"
}

ci_summary() {
  echo "=== ci: summary" >&2
  printf '%s\n' "${ci_stages[@]}" >&2
  if [ ${#ci_retried[@]} = 0 ]; then
    echo "ci: no test needed a second try" >&2
  else
    echo "ci: tests that passed only on their second try (they fail now and then):" >&2
    printf '%s\n' "${ci_retried[@]}" >&2
  fi
  if [ "$ci_failed" != 0 ]; then
    echo "ci: $ci_failed of ${#ci_stages[@]} stages failed" >&2
    return 1
  fi
  echo "ci: every stage passed" >&2
}
