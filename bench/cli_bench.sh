#!/usr/bin/env bash
# Whole-process timings of murmeli-cli, start-up and word list loading included:
#   1. match of a largest-settings prose text (100 words a sentence, words up to 100
#      letters) against the shipped list, beside cli_match.py doing the same in Python 3;
#      the tool must be at least 3 times faster;
#   2. experiment --runs 1000 at the defaults against the shipped list: at most 2 s;
#   3. match of a two-word text (start-up and the list's load) beside `wc -l` on the same
#      list, run in turns: the median of the tool at most 5 times the median of wc;
#   4. match of about 200 MB of prose (murmeli-cli prose --count 78000) on standard input:
#      peak memory at most 100 MB (the text is read in pieces), time reported.
# Usage: bench/cli_bench.sh BUILD_DIR [--smoke]
# --smoke runs everything once, with fewer runs and a small step 4, and checks no limit
# (the test run uses it).
set -euo pipefail
build=$(cd "$1" && pwd)
smoke=${2:-}
here=$(cd "$(dirname "$0")" && pwd)
cli=$build/murmeli-cli
list=$build/dic.txt
repeats=10
runs=1000
prose_count=78000
if [ "$smoke" = --smoke ]; then repeats=1; runs=10; prose_count=20; fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$cli" prose --seed 1 --words 100 --max-length 100 >"$work/text.txt"
echo "text: $(wc -c <"$work/text.txt") bytes, list: $(wc -l <"$list") entries"

# The best of the repeats, in milliseconds: the run least disturbed by the machine.
best_ms() {
  local best=
  for ((i = 0; i < repeats; i++)); do
    local start end
    start=$(date +%s%N)
    "$@" >/dev/null
    end=$(date +%s%N)
    local ms=$(((end - start) / 1000000))
    if [ -z "$best" ] || [ "$ms" -lt "$best" ]; then best=$ms; fi
  done
  echo "$best"
}

# Milliseconds of one run.
run_ms() {
  local start end
  start=$(date +%s%N)
  "$@" >/dev/null
  end=$(date +%s%N)
  echo $(((end - start) / 1000000))
}

median() {
  sort -n | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'
}

# Both must count the same before their times are compared.
tool=$("$cli" match --dictionary "$list" "$work/text.txt" | sed -n 1,2p)
python=$(python3 "$here/cli_match.py" "$list" "$work/text.txt")
if [ "$tool" != "$python" ]; then
  echo "FAIL: the counts differ:"$'\n'"$tool"$'\n'"--- python:"$'\n'"$python" >&2
  exit 1
fi
echo "$tool"

tool_ms=$(best_ms "$cli" match --dictionary "$list" "$work/text.txt")
python_ms=$(best_ms python3 "$here/cli_match.py" "$list" "$work/text.txt")
experiment_ms=$(best_ms "$cli" experiment --runs "$runs" --seed 1 --dictionary "$list")
# Step 3: the two in turns, so that both see the same load of the machine.
printf 'дом кот\n' >"$work/two.txt"
small_repeats=$((repeats * 3))
: >"$work/tool.ms"
: >"$work/wc.ms"
for ((i = 0; i < small_repeats; i++)); do
  run_ms "$cli" match --dictionary "$list" "$work/two.txt" >>"$work/tool.ms"
  run_ms wc -l "$list" >>"$work/wc.ms"
done
small_ms=$(median <"$work/tool.ms")
wc_ms=$(median <"$work/wc.ms")
small_ratio=$(awk -v t="$small_ms" -v w="$wc_ms" 'BEGIN { printf "%.1f", t / (w > 0 ? w : 1) }')

# Step 4: peak memory of a long text on standard input.
"$cli" prose --seed 1 --count "$prose_count" >"$work/long.txt"
long_mb=$(awk -v b="$(wc -c <"$work/long.txt")" 'BEGIN { printf "%.0f", b / 1048576 }')
/usr/bin/time -f "%e %M" -o "$work/long.time" "$cli" match --dictionary "$list" <"$work/long.txt" >/dev/null
read -r long_s long_kb <"$work/long.time"
long_peak_mb=$((long_kb / 1024))

speedup=$(awk -v p="$python_ms" -v t="$tool_ms" 'BEGIN { printf "%.1f", p / (t > 0 ? t : 1) }')

echo "match:      murmeli-cli ${tool_ms} ms, python3 ${python_ms} ms: ${speedup}x (best of $repeats)"
echo "experiment: --runs $runs ${experiment_ms} ms (best of $repeats)"
echo "two words:  murmeli-cli ${small_ms} ms, wc -l ${wc_ms} ms: ${small_ratio}x (medians of $small_repeats, in turns)"
echo "long text:  ${long_mb} MB of prose in ${long_s} s, peak memory ${long_peak_mb} MB"

if [ "$smoke" = --smoke ]; then exit 0; fi
status=0
if ! awk -v s="$speedup" 'BEGIN { exit !(s >= 3) }'; then
  echo "FAIL: match is less than 3 times faster than Python" >&2
  status=1
fi
if [ "$experiment_ms" -gt 2000 ]; then
  echo "FAIL: experiment --runs 1000 took more than 2 s" >&2
  status=1
fi
if ! awk -v r="$small_ratio" 'BEGIN { exit !(r <= 5) }'; then
  echo "FAIL: match of two words took more than 5 times wc -l on the list" >&2
  status=1
fi
if [ "$long_peak_mb" -gt 100 ]; then
  echo "FAIL: match of a long text took more than 100 MB" >&2
  status=1
fi
[ $status -eq 0 ] && echo "PASS"
exit $status
