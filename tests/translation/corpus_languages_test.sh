#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The byte-for-byte corpus of the tool's runs (scripts/compare-builds.sh) under C.UTF-8 and
# under ru_RU.UTF-8: every run's standard output, exit status and files written are the
# same in both (a run of --help or help aside, whose output is the help itself); only
# standard error may differ, and does, in Russian. Skipped (77) where the ru_RU.UTF-8
# locale is not installed.
set -euo pipefail
source=$1
build=$2
if ! locale -a 2>/dev/null | grep -qix 'ru_RU\.utf-\?8'; then
  echo "SKIP: the ru_RU.UTF-8 locale is not installed (locale-gen ru_RU.UTF-8)"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
bash "$source/scripts/compare-builds.sh" --cache off --jobs 4 --keep "$work/runs" \
  --new-env LC_ALL=ru_RU.UTF-8 "$build" "$build" >/dev/null || true

# A record without its standard error: the lines from "--- standard error" up to the
# next "--- file" (or the end). A search report dates itself in the user's short date
# format, which is the locale's (18.12.2026 in Russian): written as TODAY, as the corpus
# writes the date of C.UTF-8.
today=$(date +%d.%m.%Y)
WithoutErrors() {
  awk '/^--- standard error$/ { skip = 1; next } /^--- file / { skip = 0 } !skip' "$1" |
    LC_ALL=C sed "s/$today/TODAY/g"
}

failed=0
runs=0
russian=0
for old in "$work"/runs/off/old/*; do
  name=$(basename "$old")
  new=$work/runs/off/new/$name
  [ -f "$new" ] || { echo "FAIL: $name has no run under ru_RU.UTF-8" >&2; failed=1; continue; }
  runs=$((runs + 1))
  # Cyrillic letters' first byte in UTF-8 (0xD0 or 0xD1), whatever the test's own locale
  if LC_ALL=C grep -q $'[\xd0\xd1]' <(awk '/^--- standard error$/ { on = 1; next } /^--- file / { on = 0 } on' "$new"); then
    russian=$((russian + 1))
  fi
  if head -1 "$old" | grep -qE -- '--help|^\$ murmeli-cli help( |$)|^\$ murmeli-cli -h'; then
    continue
  fi
  if ! cmp -s <(WithoutErrors "$old") <(WithoutErrors "$new"); then
    echo "FAIL: $name: more than standard error differs between C.UTF-8 and ru_RU.UTF-8:" >&2
    diff -u <(WithoutErrors "$old") <(WithoutErrors "$new") | head -20 >&2 || true
    failed=1
  fi
done
[ "$runs" -gt 50 ] || { echo "FAIL: only $runs runs of the corpus were recorded" >&2; failed=1; }
# The failures and warnings of the corpus speak Russian.
[ "$russian" -gt 10 ] || { echo "FAIL: only $russian runs say anything in Russian" >&2; failed=1; }
echo "$runs runs, $russian with Russian on standard error"
exit $failed
