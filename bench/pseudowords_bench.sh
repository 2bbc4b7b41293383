#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Whole-process timings of murmeli-cli pseudowords on the shipped list, start-up, the
# list's load, the index and every measure included:
#   1. 1,000 chained pseudo-words of length 7 with their measures: at most 1 s (median of
#      the repeats), and its peak memory;
#   2. 100 templates (every k-th entry of 5 to 9 letters of the list) x 20 matched
#      pseudo-words with their measures: at most 5 s (median), and how many templates got
#      fewer than 20;
#   3. pseudowords_reference.py, the same chained algorithm in plain Python with
#      brute-force measures on one word, scaled to 1,000 (processor time).
# Usage: bench/pseudowords_bench.sh BUILD_DIR [--smoke]
# --smoke runs each once, with 20 words, 5 templates and no Python, and checks no limit
# (the test run uses it).
source "$(dirname "$0")/benchsetup.sh"
repeats=5
count=1000
templates=100
if [ "$smoke" = --smoke ]; then repeats=1; count=20; templates=5; fi

# Templates: every k-th entry of 5 to 9 Russian letters, in UTF-8 as a user writes them.
LC_ALL=C awk -v want="$templates" '
  length($0) >= 5 && length($0) <= 9 && $0 ~ /^[\300-\377]+$/ { line[++n] = $0 }
  END { for (i = 1; i <= want; i++) print line[int((i - 0.5) * n / want) + 1] }' \
  <(tr -d '\r' <"$list") | iconv -f cp1251 -t utf-8 >"$work/templates.txt"

chained_ms=$(median_ms "$repeats" "$cli" pseudowords --length 7 --count "$count" --seed 1 --dictionary "$list")
/usr/bin/time -f "%M" -o "$work/chained.mem" "$cli" pseudowords --length 7 --count "$count" \
  --seed 1 --dictionary "$list" >/dev/null
chained_mb=$(($(tail -n 1 "$work/chained.mem") / 1024))
matched_ms=$(median_ms "$repeats" "$cli" pseudowords --like-file "$work/templates.txt" --count 20 --seed 1 \
  --dictionary "$list")
short=$(grep -c 'pseudo-words meet the constraints' "$work/stderr" || true)
/usr/bin/time -f "%M" -o "$work/matched.mem" "$cli" pseudowords --like-file "$work/templates.txt" \
  --count 20 --seed 1 --dictionary "$list" >/dev/null 2>&1
matched_mb=$(($(tail -n 1 "$work/matched.mem") / 1024))

echo "chained:  $count words of length 7 with measures ${chained_ms} ms (median of $repeats), peak ${chained_mb} MB"
echo "matched:  $templates templates x 20 with measures ${matched_ms} ms (median of $repeats)," \
  "peak ${matched_mb} MB; $short templates got fewer than 20"
echo "machine:  $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"

if [ "$smoke" = --smoke ]; then exit 0; fi
echo "python:   $(python3 "$here/pseudowords_reference.py" "$list" 7 1000 1 | tail -n 1)"
status=0
if [ "$chained_ms" -gt 1000 ]; then
  echo "FAIL: 1,000 chained pseudo-words took more than 1 s" >&2
  status=1
fi
if [ "$matched_ms" -gt 5000 ]; then
  echo "FAIL: 100 templates x 20 took more than 5 s" >&2
  status=1
fi
[ $status -eq 0 ] && echo "PASS"
exit $status
