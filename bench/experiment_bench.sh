#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Processor time (user + system) of experiment --neighbours --runs 300 against the shipped
# list, beside match --neighbours of the same 300 texts (prose --count 300 writes them one
# after another) as one text, the two run in turns: a run of texts should cost what its
# distinct words cost, with no set-up per text. Target: the experiment's median at most 1.15
# times match's.
# Usage: bench/experiment_bench.sh BUILD_DIR [--smoke]
# --smoke runs each once over 10 texts and checks no limit (the test run uses it).
source "$(dirname "$0")/benchsetup.sh"
runs=300
repeats=7
if [ "$smoke" = --smoke ]; then runs=10; repeats=1; fi

# Milliseconds of processor time of one run, its own and its threads'.
cpu_ms() {
  /usr/bin/time -f "%U %S" -o "$work/time" "$@" >/dev/null 2>"$work/stderr" || {
    cat "$work/stderr" >&2
    return 1
  }
  awk '{ printf "%d\n", ($1 + $2) * 1000 }' "$work/time"
}

"$cli" prose --seed 1 --count "$runs" >"$work/texts.txt"
# Once each first, so that every timed run finds the list's caches as written.
cpu_ms "$cli" experiment --neighbours --runs 1 --seed 1 --dictionary "$list" --quiet >/dev/null
cpu_ms "$cli" match --neighbours --dictionary "$list" "$work/texts.txt" >/dev/null
: >"$work/experiment.ms"
: >"$work/match.ms"
for ((i = 0; i < repeats; i++)); do
  cpu_ms "$cli" experiment --neighbours --runs "$runs" --seed 1 --dictionary "$list" --quiet \
    >>"$work/experiment.ms"
  cpu_ms "$cli" match --neighbours --dictionary "$list" "$work/texts.txt" >>"$work/match.ms"
done
experiment_ms=$(median <"$work/experiment.ms")
match_ms=$(median <"$work/match.ms")
ratio=$(awk -v e="$experiment_ms" -v m="$match_ms" 'BEGIN { printf "%.2f", e / (m > 0 ? m : 1) }')
echo "experiment --neighbours --runs $runs: ${experiment_ms} ms of processor time," \
  "match --neighbours of the same texts ${match_ms} ms (medians of $repeats, in turns)"
echo "ratio: ${ratio} times match (target at most 1.15)"
echo "machine: $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"

if [ "$smoke" = --smoke ]; then exit 0; fi
if ! awk -v r="$ratio" 'BEGIN { exit !(r <= 1.15) }'; then
  echo "FAIL: experiment --neighbours took more than 1.15 times the processor time of match" >&2
  exit 1
fi
echo "PASS"
