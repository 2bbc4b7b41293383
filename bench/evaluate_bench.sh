#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Whole-process timings of murmeli-cli evaluate on the shipped list, start-up, the list's
# load, the index, every measure, LD1NN, 2,000 bootstrap samples and 2,000 shuffles included:
#   1. 1,000 words (every k-th entry of 5 to 9 letters of the list) against 1,000 pseudo-words
#      matched to them (pseudowords --like-file --count 1, read from its CSV): at most 2 s
#      (median of the repeats), and its peak memory;
#   2. the same words against 1,000 strings of random letters of the same lengths, which lie
#      far from every entry and make the neighbour search work hardest.
# Usage: bench/evaluate_bench.sh BUILD_DIR [--smoke]
# --smoke runs each once with 50 words and checks no limit (the test run uses it).
source "$(dirname "$0")/benchsetup.sh"
repeats=5
count=1000
if [ "$smoke" = --smoke ]; then repeats=1; count=50; fi

# Words: every k-th entry of 5 to 9 Russian letters, in UTF-8 as a user writes them.
LC_ALL=C awk -v want="$count" '
  length($0) >= 5 && length($0) <= 9 && $0 ~ /^[\300-\377]+$/ { line[++n] = $0 }
  END { for (i = 1; i <= want; i++) print line[int((i - 0.5) * n / want) + 1] }' \
  <(tr -d '\r' <"$list") | iconv -f cp1251 -t utf-8 >"$work/words.txt"
"$cli" pseudowords --like-file "$work/words.txt" --count 1 --seed 1 --dictionary "$list" \
  --format csv >"$work/stimuli.csv" 2>/dev/null
# Random letters of each word's length (a fixed seed for awk's generator).
LC_ALL=C awk 'BEGIN { srand(1) } { s = ""; for (i = 0; i < length($0); i++)
  s = s sprintf("%c", 224 + int(rand() * 32)); print s }' \
  <(iconv -f utf-8 -t cp1251 "$work/words.txt") | iconv -f cp1251 -t utf-8 >"$work/letters.txt"

matched=(evaluate --words "$work/stimuli.csv" --words-column template
  --nonwords "$work/stimuli.csv" --nonwords-column word --seed 1 --dictionary "$list")
matched_ms=$(median_ms "$repeats" "$cli" "${matched[@]}")
/usr/bin/time -f "%M" -o "$work/matched.mem" "$cli" "${matched[@]}" >"$work/matched.txt" 2>/dev/null
matched_mb=$(($(tail -n 1 "$work/matched.mem") / 1024))
letters_ms=$(median_ms "$repeats" "$cli" evaluate --words "$work/words.txt" --nonwords "$work/letters.txt" \
  --seed 1 --dictionary "$list")
nonwords=$(cut -d, -f4 "$work/stimuli.csv" | tail -n +2 | sort -u | wc -l)

echo "matched:  $count words against $nonwords matched pseudo-words, all measures, LD1NN with" \
  "2,000 resamples: ${matched_ms} ms (median of $repeats), peak ${matched_mb} MB"
echo "          $(tail -n 1 "$work/matched.txt")"
echo "letters:  $count words against $count random letter strings: ${letters_ms} ms (median of $repeats)"
echo "machine:  $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"

if [ "$smoke" = --smoke ]; then exit 0; fi
if [ "$matched_ms" -gt 2000 ]; then
  echo "FAIL: 1,000 words and 1,000 pseudo-words took more than 2 s" >&2
  exit 1
fi
echo "PASS"
