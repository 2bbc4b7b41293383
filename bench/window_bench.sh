#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Whole-process start-up figures of the window program on a virtual X display, beside the
# plainest Qt Widgets window (one label), the two started in turns:
#   - time from starting the process to its main window being shown (mapped);
#   - once the program has settled (idle, 3 s after start): the processes it runs (the
#     program and every descendant), their proportional set size summed over the tree
#     (from /proc/PID/smaps_rollup), the processor time the tree has used so far, and
#     whether any of the browser engine's libraries is mapped (/proc/PID/maps).
# Targets: the window shown within 1.2 times the plain window's time (medians), no engine
# process and no engine library at idle, at most 30 MB in all.
# Usage: bench/window_bench.sh PROGRAM PLAIN_WINDOW [RUNS] [--smoke]
# --smoke runs once and checks no limit (the test run uses it).
set -euo pipefail
program=$(realpath "$1")
plain=$(realpath "$2")
runs=${3:-5}
smoke=${4:-}
if [ "$runs" = --smoke ]; then smoke=--smoke; runs=1; fi
settle=3

export QTWEBENGINE_DISABLE_SANDBOX=1 # the engine refuses to run as root otherwise
export QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu
export QT_QPA_PLATFORM=xcb
unset QT_LOGGING_RULES

work=$(mktemp -d)
# A desktop session has a runtime folder; without one Qt warns on standard error.
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
# The word list's index cache, the home and the temporary folder of the run's own, not
# the user's.
export XDG_CACHE_HOME=$work/cache HOME=$work/home TMPDIR=$work/tmp
unset XDG_DATA_HOME XDG_CONFIG_HOME
mkdir "$HOME" "$TMPDIR"
# Xvfb picks a free display itself and writes its number.
Xvfb -displayfd 3 -noreset -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
cleanup() {
  kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
for _ in $(seq 200); do
  if [ -s "$work/display" ]; then break; fi
  sleep 0.05
done
export DISPLAY=:$(cat "$work/display")

# The process and all its descendants.
tree() {
  local pid=$1 child
  echo "$pid"
  for child in $(ps -o pid= --ppid "$pid"); do tree "$child"; done
}

# utime + stime of one process, in clock ticks.
ticks() { awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "/proc/$1/stat" 2>/dev/null || echo 0; }

hz=$(getconf CLK_TCK)

# Starts a program, waits for its window and its idle state, and prints
# "shown_ms pss_kb cpu_ms procs engine_libs"; its standard error goes to $work/stderr.
measure() {
  local start pid shown pss cpu procs engine p kb
  start=$(date +%s%N)
  "$1" 2>"$work/stderr" &
  pid=$!
  shown=
  while [ -z "$shown" ]; do
    if xwininfo -name 'Мурли' 2>/dev/null | grep -q IsViewable; then
      shown=$((($(date +%s%N) - start) / 1000000))
    elif ! kill -0 "$pid" 2>/dev/null; then
      echo "FAIL: $1 ended before its window was shown" >&2
      cat "$work/stderr" >&2
      exit 1
    else
      sleep 0.005
    fi
  done
  sleep "$settle"
  pss=0
  cpu=0
  procs=0
  engine=0
  for p in $(tree "$pid"); do
    kb=$(awk '/^Pss:/ { print $2 }' "/proc/$p/smaps_rollup" 2>/dev/null || echo 0)
    pss=$((pss + ${kb:-0}))
    cpu=$((cpu + $(ticks "$p")))
    procs=$((procs + 1))
    engine=$((engine + $(grep -ci 'webengine' "/proc/$p/maps" 2>/dev/null || true)))
  done
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  echo "$shown $pss $((cpu * 1000 / hz)) $procs $engine"
}

median() { sort -n | awk '{ a[NR] = $1 } END { print (NR % 2) ? a[(NR + 1) / 2] : int((a[NR / 2] + a[NR / 2 + 1]) / 2) }'; }

printf '%-4s %-8s %10s %10s %10s %8s %8s\n' run window shown_ms pss_mb cpu_ms procs engine
: >"$work/program"
: >"$work/plain"
worst_pss=0
worst_procs=0
worst_engine=0
for ((run = 1; run <= runs; run++)); do
  for which in program plain; do
    if [ "$which" = program ]; then exe=$program; else exe=$plain; fi
    read -r shown pss cpu procs engine < <(measure "$exe")
    echo "$shown" >>"$work/$which"
    printf '%-4s %-8s %10s %10s %10s %8s %8s\n' "$run" "$which" "$shown" \
      "$(awk -v k="$pss" 'BEGIN { printf "%.1f", k / 1024 }')" "$cpu" "$procs" "$engine"
    if [ "$which" = program ]; then
      if [ "$pss" -gt "$worst_pss" ]; then worst_pss=$pss; fi
      if [ "$procs" -gt "$worst_procs" ]; then worst_procs=$procs; fi
      if [ "$engine" -gt "$worst_engine" ]; then worst_engine=$engine; fi
      if [ -s "$work/stderr" ]; then
        echo "standard error of run $run:"
        sed 's/^/  /' "$work/stderr"
      fi
    fi
  done
done

program_median=$(median <"$work/program")
plain_median=$(median <"$work/plain")
echo "shown: median ${program_median} ms (best $(sort -n "$work/program" | head -1)), plain window ${plain_median} ms (best $(sort -n "$work/plain" | head -1)); idle: at most $(awk -v k="$worst_pss" 'BEGIN { printf "%.1f", k / 1024 }') MB PSS over at most $worst_procs process(es), $worst_engine engine mapping(s)"
echo "ratio: $(awk -v a="$program_median" -v b="$plain_median" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }') times the plain window (target at most 1.2)"
if [ "$smoke" = --smoke ]; then exit 0; fi
status=0
if [ "$((program_median * 10))" -gt "$((plain_median * 12))" ]; then
  echo "FAIL: the window is shown later than 1.2 times the plain window" >&2
  status=1
fi
if [ "$worst_procs" -gt 1 ]; then
  echo "FAIL: engine processes run at idle" >&2
  status=1
fi
if [ "$worst_engine" -gt 0 ]; then
  echo "FAIL: engine libraries are mapped at idle" >&2
  status=1
fi
if [ "$worst_pss" -gt $((30 * 1024)) ]; then
  echo "FAIL: more than 30 MB proportional set size at idle" >&2
  status=1
fi
exit $status
