#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The test suite of a build folder, as make test and make check-sanitize run it (from inside
# the folder): every test but the desktop ones once, and when they all pass, the desktop tests
# (label "desktop"), where one that fails runs once more with its servers started afresh.
#
#   tools/ctest-all.sh JOBS
#
# A second try must not hide a test that fails now and then: the run ends with one line for
# each test that passed only on its second try,
#   retried: NAME (passed on its second try)
# which .ci/run gathers into its summary. The exit status is ctest's.
set -uo pipefail
jobs=${1:?usage: ctest-all.sh JOBS}

ctest --output-on-failure -j "$jobs" -LE desktop || exit

# ctest's log of this run keeps every try of every test, each as a block that starts with
# "N/M Test: NAME" and ends with "Test Passed." or "Test Failed.". A log of an earlier run
# must not speak for this one.
log=Testing/Temporary/LastTest.log
rm -f "$log"
ctest --output-on-failure -j "$jobs" -L desktop --repeat until-pass:2
code=$?
retried=()
if [ -f "$log" ]; then
  mapfile -t retried < <(awk '
    /^[0-9]+\/[0-9]+ Test: / { sub(/^[0-9]+\/[0-9]+ Test: /, ""); name = $0 }
    /^Test Failed\.$/ { failed[name] = 1 }
    /^Test Passed\.$/ { if (name in failed) print name }' "$log")
fi
if [ ${#retried[@]} = 0 ]; then
  echo "ctest-all: no desktop test needed a second try"
else
  echo "ctest-all: ${#retried[@]} desktop tests passed only on their second try (they fail now and then):"
  printf 'retried: %s (passed on its second try)\n' "${retried[@]}"
fi
exit "$code"
