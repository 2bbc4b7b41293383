# SPDX-License-Identifier: GPL-3.0-or-later
# What the whole-process benchmarks of murmeli-cli share, sourced by them after their own
# comment: their arguments (BUILD_DIR [--smoke]), the tool and the shipped list in the build,
# a scratch folder removed at the end (the runs' home, temporary and cache folders), and the
# timing of runs.
#   build, smoke, here (the bench folder), cli, list, work
#   run_us / run_ms COMMAND...: the time of one run; its standard output is dropped, its
#     standard error kept in $work/stderr (and shown when the run fails)
#   median: the median of the whole numbers on standard input, as a whole number
#   median_ms COUNT COMMAND...: the median of COUNT runs, in milliseconds
set -euo pipefail
build=$(cd "$1" && pwd)
smoke=${2:-}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
cli=$build/murmeli-cli
list=$build/dic.txt

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The word list's index cache in a folder of the run's own, not the user's; so are the
# runs' home and temporary folder (espeak-ng, timed beside speak, leaves its sound server's
# settings there), and no user's copy of the list is read.
export XDG_CACHE_HOME=$work/cache HOME=$work/home TMPDIR=$work/tmp
unset XDG_DATA_HOME XDG_CONFIG_HOME
mkdir "$HOME" "$TMPDIR"

# Microseconds of one run (a run of a few milliseconds needs the finer count).
run_us() {
  local start end
  start=$(date +%s%N)
  "$@" >/dev/null 2>"$work/stderr" || {
    local status=$?
    cat "$work/stderr" >&2
    return "$status"
  }
  end=$(date +%s%N)
  echo $(((end - start) / 1000))
}

# Milliseconds of one run.
run_ms() {
  echo $(($(run_us "$@") / 1000))
}

median() {
  sort -n | awk '{ v[NR] = $1 } END { printf "%d\n", (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'
}

median_ms() {
  local count=$1
  shift
  for ((i = 0; i < count; i++)); do run_ms "$@"; done | median
}
