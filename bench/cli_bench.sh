#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Whole-process timings of murmeli-cli, start-up and word list loading included:
#   1. match of a largest-settings prose text (100 words a sentence, words up to 100
#      letters) against the shipped list, beside cli_match.py doing the same in Python 3;
#      the tool must be at least 3 times faster;
#   2. experiment --runs 1000 at the defaults against the shipped list: at most 2 s;
#   3. speak of a largest-settings prose text (seed 2: 2,812 words) to a WAV file: seconds
#      of audio per second of processor time (user + system, the speech process's included),
#      at least 100 (100 times real time); and the same text to a pipe: the first bytes
#      within 1 s; and a verse twice (some 88 s of audio) beside espeak-ng -v ru -w on the
#      same text, in turns: the median processor time at most 1.15 times espeak-ng's.
#   4. match --neighbours of a default-settings prose text of about 360 words: at most
#      0.3 s, and of a largest-settings one of about 2,800 words (most of them longer than
#      any entry): at most 20 s (medians; the index against the brute-force reference is
#      in bench/bench_neighbours).
#   5. match of a two-word text (start-up and the list's load) beside `wc -l` on the same
#      list, run in turns: the median of the tool at most 5 times the median of wc;
#   6. match of about 200 MB of prose (murmeli-cli prose --count 78000) on standard input:
#      peak memory at most 100 MB (the text is read in pieces), time reported.
#   7. experiment --neighbours --runs 1000 beside one match --neighbours of the same 1,000
#      texts (prose --count 1000 writes them one after another), run in turns: the median
#      of the experiment at most 1.2 times that of match (a word met again costs nothing).
# Usage: bench/cli_bench.sh BUILD_DIR [--smoke]
# --smoke runs everything once, with fewer runs, a short text to speak and a small step 6,
# and checks no limit (the test run uses it).
source "$(dirname "$0")/benchsetup.sh"
repeats=10
runs=1000
prose_count=78000
if [ "$smoke" = --smoke ]; then repeats=1; runs=10; prose_count=20; fi

"$cli" prose --seed 1 --words 100 --max-length 100 >"$work/text.txt"
echo "text: $(wc -c <"$work/text.txt") bytes, list: $(wc -l <"$list") entries"

: >"$work/empty.txt"
# The first prose text from seed 1 upward whose word count (as match counts) lies in
# LOW..HIGH; the text goes to OUT, the count to standard output.
prose_of_size() {
  local low=$1 high=$2 out=$3
  shift 3
  for ((seed = 1; ; seed++)); do
    "$cli" prose --seed "$seed" "$@" >"$out"
    local words
    words=$("$cli" match --format csv --dictionary "$work/empty.txt" "$out" | sed -n 2p | cut -d, -f2)
    if [ "$words" -ge "$low" ] && [ "$words" -le "$high" ]; then
      echo "$words"
      return
    fi
  done
}
short_words=$(prose_of_size 340 380 "$work/short.txt")
if [ "$smoke" = --smoke ]; then
  long_words=$(prose_of_size 1 400 "$work/long.txt" --words 10 --max-length 100)
else
  long_words=$(prose_of_size 2700 2900 "$work/long.txt" --words 100 --max-length 100)
fi

# The best of the repeats, in milliseconds: the run least disturbed by the machine.
best_ms() {
  for ((i = 0; i < repeats; i++)); do run_ms "$@"; done | sort -n | head -n 1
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
long_repeats=3
if [ "$smoke" = --smoke ]; then long_repeats=1; fi
short_ms=$(median_ms "$repeats" "$cli" match --neighbours --dictionary "$list" "$work/short.txt")
long_ms=$(median_ms "$long_repeats" "$cli" match --neighbours --dictionary "$list" "$work/long.txt")

# Step 5: the two in turns, so that both see the same load of the machine.
printf 'дом кот\n' >"$work/two.txt"
small_repeats=$((repeats * 3))
: >"$work/tool.us"
: >"$work/wc.us"
for ((i = 0; i < small_repeats; i++)); do
  run_us "$cli" match --dictionary "$list" "$work/two.txt" >>"$work/tool.us"
  run_us wc -l "$list" >>"$work/wc.us"
done
small_us=$(median <"$work/tool.us")
wc_us=$(median <"$work/wc.us")
small_ms=$(awk -v t="$small_us" 'BEGIN { printf "%.1f", t / 1000 }')
wc_ms=$(awk -v t="$wc_us" 'BEGIN { printf "%.1f", t / 1000 }')
small_ratio=$(awk -v t="$small_us" -v w="$wc_us" 'BEGIN { printf "%.1f", t / (w > 0 ? w : 1) }')

# Step 6: peak memory of a long text on standard input.
"$cli" prose --seed 1 --count "$prose_count" >"$work/huge.txt"
huge_mb=$(awk -v b="$(wc -c <"$work/huge.txt")" 'BEGIN { printf "%.0f", b / 1048576 }')
/usr/bin/time -f "%e %M" -o "$work/huge.time" "$cli" match --dictionary "$list" <"$work/huge.txt" >/dev/null
read -r huge_s huge_kb <"$work/huge.time"
huge_peak_mb=$((huge_kb / 1024))

# Step 7: the experiment's texts as one text, and the two in turns.
"$cli" prose --seed 1 --count "$runs" >"$work/texts.txt"
turn_repeats=3
if [ "$smoke" = --smoke ]; then turn_repeats=1; fi
: >"$work/experiment.ms"
: >"$work/match.ms"
for ((i = 0; i < turn_repeats; i++)); do
  run_ms "$cli" experiment --neighbours --runs "$runs" --seed 1 --dictionary "$list" >>"$work/experiment.ms"
  run_ms "$cli" match --neighbours --dictionary "$list" "$work/texts.txt" >>"$work/match.ms"
done
experiment_n_ms=$(median <"$work/experiment.ms")
match_n_ms=$(median <"$work/match.ms")
experiment_n_ratio=$(awk -v e="$experiment_n_ms" -v m="$match_n_ms" 'BEGIN { printf "%.2f", e / (m > 0 ? m : 1) }')

speedup=$(awk -v p="$python_ms" -v t="$tool_ms" 'BEGIN { printf "%.1f", p / (t > 0 ? t : 1) }')

echo "match:      murmeli-cli ${tool_ms} ms, python3 ${python_ms} ms: ${speedup}x (best of $repeats)"
echo "experiment: --runs $runs ${experiment_ms} ms (best of $repeats)"
echo "neighbours: $short_words words ${short_ms} ms (median of $repeats)," \
  "$long_words long words ${long_ms} ms (median of $long_repeats), $(nproc) cores," \
  "load $(cut -d' ' -f1-3 /proc/loadavg)"

# Speech: the processor time of one whole run (user + system, so the file writing counts),
# against the length of the audio it wrote.
speech_text=$work/speech.txt
if [ "$smoke" = --smoke ]; then
  "$cli" prose --seed 1 --words 3 >"$speech_text"
else
  "$cli" prose --seed 2 --words 100 --max-length 100 >"$speech_text"
fi
TIMEFORMAT='%U %S'
{ time "$cli" speak -o "$work/speech.wav" --format json "$speech_text" >"$work/speech.json"; } \
  2>"$work/speech.time"
speak_cpu=$(tail -n 1 "$work/speech.time")
summary=$(cat "$work/speech.json")
audio_s=$(sed -n 's/.*"seconds": \([0-9.]*\).*/\1/p' <<<"$summary")
words=$(sed -n 's/.*"words": \([0-9]*\).*/\1/p' <<<"$summary")
rm -f "$work/speech.wav"
speak_factor=$(awk -v a="$audio_s" -v c="$speak_cpu" 'BEGIN {
  split(c, t, " "); cpu = t[1] + t[2]; printf "%.0f", a / (cpu > 0.01 ? cpu : 0.01) }')
# The same text to a pipe: the time until its first bytes (the header and a piece of
# samples) come out; the reader leaves then, and the speaker ends with the broken pipe.
stream_start=$(date +%s%N)
"$cli" speak "$speech_text" 2>/dev/null | head -c 4096 >/dev/null || true
stream_ms=$((($(date +%s%N) - stream_start) / 1000000))
# Beside eSpeak NG's own program on the same text (murmeli-cli verse --seed 7 twice, some
# 88 s of audio), in turns: the processor time (user + system, the speech process's
# included) of speak against espeak-ng -v ru -w, the median of each.
speak_ratio=""
if command -v espeak-ng >/dev/null; then
  { "$cli" verse --seed 7; echo; "$cli" verse --seed 7; } >"$work/verse.txt"
  speak_ratio=$(python3 - "$cli" "$work" "$repeats" <<'PY'
import resource, statistics, subprocess, sys
cli, work, repeats = sys.argv[1], sys.argv[2], max(int(sys.argv[3]), 5)
runs = {
    "espeak-ng": ["espeak-ng", "-v", "ru", "-w", work + "/espeak.wav", "-f", work + "/verse.txt"],
    "speak": [cli, "speak", work + "/verse.txt", "-o", work + "/verse.wav"],
}
cpu = {name: [] for name in runs}
for _ in range(repeats):
    for name, command in runs.items():
        before = resource.getrusage(resource.RUSAGE_CHILDREN)
        subprocess.run(command, check=True, stdout=subprocess.DEVNULL)
        after = resource.getrusage(resource.RUSAGE_CHILDREN)
        cpu[name].append(after.ru_utime - before.ru_utime + after.ru_stime - before.ru_stime)
speak, espeak = statistics.median(cpu["speak"]), statistics.median(cpu["espeak-ng"])
print("%.3f %.3f %.2f" % (speak, espeak, speak / espeak))
PY
)
fi
echo "speak:      $words words, ${audio_s} s of audio in ${speak_cpu% *} s user + ${speak_cpu#* } s system: ${speak_factor}x real time"
if [ -n "$speak_ratio" ]; then
  read -r speak_verse_s espeak_verse_s speak_ratio <<<"$speak_ratio"
  echo "speak:      a verse twice: ${speak_verse_s} s of processor time, espeak-ng ${espeak_verse_s} s: ${speak_ratio}x (medians, in turns)"
else
  echo "speak:      espeak-ng is not installed: no comparison"
fi
echo "stream:     the first 4096 bytes of that speech on a pipe after ${stream_ms} ms"
echo "two words:  murmeli-cli ${small_ms} ms, wc -l ${wc_ms} ms: ${small_ratio}x (medians of $small_repeats, in turns)"
echo "experiment: --neighbours --runs $runs ${experiment_n_ms} ms, match --neighbours of the same texts" \
  "${match_n_ms} ms: ${experiment_n_ratio}x (medians of $turn_repeats, in turns)"
echo "long text:  ${huge_mb} MB of prose in ${huge_s} s, peak memory ${huge_peak_mb} MB"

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
if [ "$speak_factor" -lt 100 ]; then
  echo "FAIL: speak is less than 100 times faster than real time" >&2
  status=1
fi
if [ -n "$speak_ratio" ] && ! awk -v r="$speak_ratio" 'BEGIN { exit !(r <= 1.15) }'; then
  echo "FAIL: speak took more than 1.15 times the processor time of espeak-ng" >&2
  status=1
fi
if [ "$stream_ms" -gt 1000 ]; then
  echo "FAIL: speak to a pipe took more than 1 s to start" >&2
  status=1
fi
if [ "$short_ms" -gt 300 ]; then
  echo "FAIL: match --neighbours of a default text took more than 0.3 s" >&2
  status=1
fi
if [ "$long_ms" -gt 20000 ]; then
  echo "FAIL: match --neighbours of a largest-settings text took more than 20 s" >&2
  status=1
fi
if ! awk -v r="$small_ratio" 'BEGIN { exit !(r <= 5) }'; then
  echo "FAIL: match of two words took more than 5 times wc -l on the list" >&2
  status=1
fi
if ! awk -v r="$experiment_n_ratio" 'BEGIN { exit !(r <= 1.2) }'; then
  echo "FAIL: experiment --neighbours took more than 1.2 times match --neighbours of its texts" >&2
  status=1
fi
if [ "$huge_peak_mb" -gt 100 ]; then
  echo "FAIL: match of a long text took more than 100 MB" >&2
  status=1
fi
[ $status -eq 0 ] && echo "PASS"
exit $status
