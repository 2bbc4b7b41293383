#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# lupdate, run over the code on a copy of each catalogue, leaves no message untranslated:
# a message added to the code without its translation fails here rather than appearing
# in English to a Russian user. (cmake --build build --target update_translations brings
# the catalogues up to date; then translate what is marked unfinished.)
set -euo pipefail
lupdate=$1
source=$2
IFS=";" read -r -a options <<<"$3"
IFS=";" read -r -a folders <<<"$4"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$source"
status=0
for catalogue in translations/murmeli_ru.ts translations/murmeli_en.ts; do
  cp "$catalogue" "$work/copy.ts"
  extra=()
  [[ $catalogue == *_en.ts ]] && extra=(-pluralonly)
  "$lupdate" "${options[@]}" "${extra[@]}" "${folders[@]}" -ts "$work/copy.ts" >/dev/null 2>&1
  # An unfinished translation that lupdate has not marked vanished is a message of the code
  # without its translation.
  missing=$(awk '/<source>/ { source = $0; sub(/.*<source>/, "", source) }
    /<translation type="unfinished"/ { print "    " source }' "$work/copy.ts")
  if [ -n "$missing" ]; then
    echo "FAIL: $catalogue lacks the translation of:" >&2
    echo "$missing" >&2
    status=1
  fi
done
exit $status
