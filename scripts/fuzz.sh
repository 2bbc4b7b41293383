#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the libFuzzer targets of the sanitizer build (scripts/sanitize.sh builds them into
# build-asan/fuzz/, the sources and seed inputs are in fuzz/).
#
#   fuzz.sh short                     every target for 30 seconds (part of scripts/test.sh)
#   fuzz.sh long [SECONDS] [TARGET]   every target, or the one named, for SECONDS each
#                                     (default 3600)
#
# Each target starts from its seeds in fuzz/corpus/<target>/ and from the inputs found by
# earlier runs in build-asan/fuzz-corpus/<target>/, where new inputs go (the seeds in the
# repository are left alone). An input that fails a check, trips a sanitizer, takes more
# than 10 seconds or 2 GB is saved in build-asan/fuzz-findings/ and fails the run; the
# whole output of each target is in build-asan/fuzz-logs/<target>.log.
set -euo pipefail
cd "$(dirname "$0")/.."

mode=${1:-short}
case "$mode" in
short) seconds=30 ;;
long) seconds=${2:-3600} ;;
*)
  echo "usage: fuzz.sh short | long [SECONDS] [TARGET]" >&2
  exit 2
  ;;
esac
only=${3:-}

bash scripts/sanitize.sh build >/dev/null
source scripts/sanitize-options.sh

mkdir -p build-asan/fuzz-corpus build-asan/fuzz-findings build-asan/fuzz-logs
failed=0
for seeds in fuzz/corpus/*/; do
  target=$(basename "$seeds")
  if [ -n "$only" ] && [ "$target" != "$only" ]; then
    continue
  fi
  corpus=build-asan/fuzz-corpus/$target
  log=build-asan/fuzz-logs/$target.log
  mkdir -p "$corpus"
  if build-asan/fuzz/"$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix=build-asan/fuzz-findings/"$target"- \
    "$corpus" "$seeds" >"$log" 2>&1; then
    status=ok
  else
    status=FAILED
    failed=1
  fi
  # The last status line: "#runs DONE cov: C ft: F corp: ... exec/s: E rss: ...".
  summary=$(grep -E '^#[0-9]+' "$log" | tail -n 1 || true)
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  cov=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$summary")
  ft=$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$summary")
  speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
  echo "fuzz $target: $status, ${runs:-?} runs in ${seconds} s, ${speed:-?} exec/s, cov ${cov:-?}, ft ${ft:-?}"
  if [ "$status" = FAILED ]; then
    grep -E 'ERROR|check failed|SUMMARY|Test unit written' "$log" | head -n 20 >&2 || true
    echo "(whole output: $log)" >&2
  fi
done
exit "$failed"
