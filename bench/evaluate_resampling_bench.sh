#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Whole-process figures of murmeli-cli evaluate on 5,000 words of the shipped list (every
# k-th entry of 5 to 9 letters) against the pseudo-words matched to them (pseudowords
# --like-file --count 1), at the default 2,000 resamples and at the least, 100, run in turns:
#   - the processor time (user + system) of the whole run: at most 3 s (median);
#   - the resampling's share of the run (its wall time and its processor time): the
#     difference of the two runs, scaled from 1,900 resamples to 2,000, over the run at
#     2,000: at most 10% of the wall time (medians).
# Usage: bench/evaluate_resampling_bench.sh BUILD_DIR [--smoke]
# --smoke runs each once with 100 words and checks no limit (the test run uses it).
source "$(dirname "$0")/benchsetup.sh"
repeats=5
count=5000
if [ "$smoke" = --smoke ]; then repeats=1; count=100; fi

LC_ALL=C awk -v want="$count" '
  length($0) >= 5 && length($0) <= 9 && $0 ~ /^[\300-\377]+$/ { line[++n] = $0 }
  END { for (i = 1; i <= want; i++) print line[int((i - 0.5) * n / want) + 1] }' \
  <(tr -d '\r' <"$list") | iconv -f cp1251 -t utf-8 >"$work/words.txt"
# (A template for which no pseudo-word meets the constraints fails the call; the others are
# written all the same.)
"$cli" pseudowords --like-file "$work/words.txt" --count 1 --seed 1 --dictionary "$list" \
  --format csv >"$work/stimuli.csv" 2>/dev/null || true
if [ "$(wc -l <"$work/stimuli.csv")" -lt 2 ]; then
  echo "FAIL: pseudowords made no pseudo-word" >&2
  exit 1
fi
stimuli=(evaluate --words "$work/words.txt" --nonwords "$work/stimuli.csv" --nonwords-column word
  --seed 1 --dictionary "$list")
nonwords=$(($(wc -l <"$work/stimuli.csv") - 1))

# "wall_ms cpu_ms" of one run.
figures() {
  /usr/bin/time -f "%e %U %S" -o "$work/time" "$@" >/dev/null 2>"$work/stderr" || {
    cat "$work/stderr" >&2
    return 1
  }
  awk '{ printf "%d %d\n", $1 * 1000, ($2 + $3) * 1000 }' "$work/time"
}

figures "$cli" "${stimuli[@]}" --resamples 100 >/dev/null # the list's caches written
for name in full least; do : >"$work/$name.wall" && : >"$work/$name.cpu"; done
for ((i = 0; i < repeats; i++)); do
  read -r wall cpu < <(figures "$cli" "${stimuli[@]}")
  echo "$wall" >>"$work/full.wall" && echo "$cpu" >>"$work/full.cpu"
  read -r wall cpu < <(figures "$cli" "${stimuli[@]}" --resamples 100)
  echo "$wall" >>"$work/least.wall" && echo "$cpu" >>"$work/least.cpu"
done
full_wall=$(median <"$work/full.wall")
full_cpu=$(median <"$work/full.cpu")
least_wall=$(median <"$work/least.wall")
least_cpu=$(median <"$work/least.cpu")
share() { awk -v f="$1" -v l="$2" 'BEGIN { s = (f - l) * 2000 / 1900; if (s < 0) s = 0; printf "%.1f", (f > 0 ? 100 * s / f : 0) }'; }
wall_share=$(share "$full_wall" "$least_wall")
cpu_share=$(share "$full_cpu" "$least_cpu")

echo "evaluate: $count words against $nonwords pseudo-words, 2,000 resamples: ${full_wall} ms wall," \
  "${full_cpu} ms of processor time; 100 resamples: ${least_wall} ms, ${least_cpu} ms (medians of $repeats, in turns)"
echo "resampling: ${wall_share}% of the wall time (target at most 10%), ${cpu_share}% of the processor time"
echo "ratio: processor time $(awk -v c="$full_cpu" 'BEGIN { printf "%.2f", c / 3000 }') times 3 s (target at most 1)"
echo "machine: $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"

if [ "$smoke" = --smoke ]; then exit 0; fi
status=0
if ! awk -v s="$wall_share" 'BEGIN { exit !(s <= 10) }'; then
  echo "FAIL: the resampling took more than 10% of the run" >&2
  status=1
fi
if [ "$full_cpu" -gt 3000 ]; then
  echo "FAIL: the run took more than 3 s of processor time" >&2
  status=1
fi
if [ "$status" = 0 ]; then echo "PASS"; fi
exit $status
