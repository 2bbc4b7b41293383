#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Whole-process timings of murmeli-cli's short calls with the index cache, run in turns
# (each round runs every command once, in the same order), medians in milliseconds:
#   1. match of a two-word text with the cache warm, beside `wc -l` on the same list and
#      `murmeli-cli --version`: the median of match at most 1.5 times that of wc (the ratio
#      printed; measured with hyperfine, without a shell, where it is installed, and in
#      turns as the others otherwise);
#   2. match --neighbours of a ten-word text, the cache warm: at most 50 ms;
#   3. pseudowords --length 7 --count 10, the cache warm: at most 50 ms;
#   4. the cold run: match of a two-word text with the cache file removed before each run
#      (it reads the list and writes the file), beside --no-cache; and the file's size.
# Checks no limit with --smoke (fewer rounds). Uses a cache folder of its own.
# Usage: bench/cache_bench.sh BUILD_DIR [--smoke]
source "$(dirname "$0")/benchsetup.sh"
rounds=31
if [ "$smoke" = --smoke ]; then rounds=3; fi

unset MURMELI_NO_CACHE
printf 'дом кот\n' >"$work/two.txt"
printf 'дом кот молоко сонце брамо ключи тевар окно стулья пламена\n' >"$work/ten.txt"

# The median of microseconds on standard input, in milliseconds with two decimals.
median_us_as_ms() {
  sort -n | awk '{ a[NR] = $1 } END { printf "%.2f", a[int((NR + 1) / 2)] / 1000 }'
}

# Runs each of the named commands (shell functions) once a round, in turns, for $rounds
# rounds; the times of command f go to $work/f.times.
in_turns() {
  local name
  for name in "$@"; do : >"$work/$name.times"; done
  for ((r = 0; r < rounds; r++)); do
    for name in "$@"; do run_us "$name" >>"$work/$name.times"; done
  done
}

wc_list() { wc -l "$list"; }
version() { "$cli" --version; }
match_two() { "$cli" match --dictionary "$list" "$work/two.txt"; }
match_two_nocache() { "$cli" match --no-cache --dictionary "$list" "$work/two.txt"; }
match_two_cold() {
  rm -rf "$XDG_CACHE_HOME"
  "$cli" match --dictionary "$list" "$work/two.txt"
}
neighbours_ten() { "$cli" match --neighbours --dictionary "$list" "$work/ten.txt"; }
neighbours_ten_nocache() { "$cli" match --no-cache --neighbours --dictionary "$list" "$work/ten.txt"; }
pseudowords_seven() { "$cli" pseudowords --dictionary "$list" --length 7 --count 10 --seed 1; }
pseudowords_seven_nocache() {
  "$cli" pseudowords --no-cache --dictionary "$list" --length 7 --count 10 --seed 1
}

# Warm the cache (and the page cache) once.
neighbours_ten >/dev/null 2>&1
pseudowords_seven >/dev/null 2>&1
in_turns wc_list version match_two match_two_nocache neighbours_ten neighbours_ten_nocache \
  pseudowords_seven pseudowords_seven_nocache
wc_ms=$(median_us_as_ms <"$work/wc_list.times")
match_ms=$(median_us_as_ms <"$work/match_two.times")
neighbours_ms=$(median_us_as_ms <"$work/neighbours_ten.times")
pseudowords_ms=$(median_us_as_ms <"$work/pseudowords_seven.times")
echo "wc -l: $wc_ms ms; murmeli-cli --version: $(median_us_as_ms <"$work/version.times") ms"
echo "match, 2 words: $match_ms ms warm, $(median_us_as_ms <"$work/match_two_nocache.times") ms without the cache"
echo "match --neighbours, 10 words: $neighbours_ms ms warm, $(median_us_as_ms <"$work/neighbours_ten_nocache.times") ms without the cache"
echo "pseudowords --length 7 --count 10: $pseudowords_ms ms warm, $(median_us_as_ms <"$work/pseudowords_seven_nocache.times") ms without the cache"

in_turns match_two_cold match_two_nocache
echo "match, 2 words, cold (writes the file): $(median_us_as_ms <"$work/match_two_cold.times") ms, without the cache: $(median_us_as_ms <"$work/match_two_nocache.times") ms"
match_two >/dev/null 2>&1
neighbours_ten >/dev/null 2>&1
pseudowords_seven >/dev/null 2>&1
echo "cache folder: $(du -sk "$XDG_CACHE_HOME/murmeli" | cut -f1) KB on disk"
ls -l "$XDG_CACHE_HOME/murmeli" | tail -n +2

# match of 2 words beside wc -l with hyperfine: no shell between, many runs of each.
if command -v hyperfine >/dev/null; then
  hyperfine_runs=200
  if [ "$smoke" = --smoke ]; then hyperfine_runs=5; fi
  hyperfine -N --style none --warmup 20 --runs "$hyperfine_runs" --export-json "$work/hyperfine.json" \
    "wc -l $list" "$cli match --dictionary $list $work/two.txt" >/dev/null
  read -r wc_ms match_ms < <(python3 -c '
import json, sys
results = json.load(open(sys.argv[1]))["results"]
print(" ".join("%.2f" % (r["median"] * 1000) for r in results))' "$work/hyperfine.json")
  echo "hyperfine medians: wc -l $wc_ms ms, match of 2 words $match_ms ms"
fi
echo "match of 2 words / wc -l: $(awk -v m="$match_ms" -v w="$wc_ms" 'BEGIN { printf "%.2f", m / w }')x (goal: at most 1.5x)"

if [ "$smoke" != --smoke ]; then
  fail=0
  awk -v m="$match_ms" -v w="$wc_ms" 'BEGIN { exit !(m <= 1.5 * w) }' ||
    { echo "FAIL: match of 2 words over 1.5x wc -l"; fail=1; }
  awk -v m="$neighbours_ms" 'BEGIN { exit !(m <= 50) }' ||
    { echo "FAIL: match --neighbours of 10 words over 50 ms"; fail=1; }
  awk -v m="$pseudowords_ms" 'BEGIN { exit !(m <= 50) }' ||
    { echo "FAIL: pseudowords --length 7 --count 10 over 50 ms"; fail=1; }
  exit $fail
fi
