#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the word list "dic.txt" that ships beside the program, from Debian's Russian
# hunspell dictionary (packages hunspell-ru and hunspell-tools).
#
#   make-wordlist.sh OUTPUT [DIC AFF]
#
# Every word form is expanded with unmunch and kept as the dictionary writes it (lower
# case; names capitalised). Forms holding any character other than the Russian letters
# А..я (ё, hyphens, Latin letters ...) are left out: such a form can never equal a word
# of a text, because the program splits words at every other character. Of forms that
# differ only in case one is kept, the lower-case one when there is one. Forms longer
# than 13 letters are left out, which keeps the list (about 982,000 entries) below the
# program's limit of 1,000,001 entries. The result is Windows-1251 with CR LF line ends,
# in alphabetical order.
set -euo pipefail

out=${1:?usage: make-wordlist.sh OUTPUT [DIC AFF]}
dic=${2:-/usr/share/hunspell/ru_RU.dic}
aff=${3:-/usr/share/hunspell/ru_RU.aff}
max_letters=13

for f in "$dic" "$aff"; do
  if [ ! -r "$f" ]; then
    echo "make-wordlist.sh: cannot read $f (install hunspell-ru)" >&2
    exit 1
  fi
done
if ! command -v unmunch >/dev/null; then
  echo "make-wordlist.sh: unmunch not found (install hunspell-tools)" >&2
  exit 1
fi
if ! head -n 1 "$aff" | grep -q '^SET UTF-8'; then
  echo "make-wordlist.sh: $aff does not declare UTF-8 ('SET UTF-8')" >&2
  exit 1
fi

export LC_ALL=C
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# In UTF-8, А..п are D0 90..D0 BF and р..я are D1 80..D1 8F: whole lines of those only.
letters=$'(\xD0[\x90-\xBF]|\xD1[\x80-\x8F])'
unmunch "$dic" "$aff" 2>/dev/null |
  grep -aE "^${letters}+\$" |
  iconv -f UTF-8 -t CP1251 |
  awk -v max="$max_letters" 'length($0) <= max' >"$work/forms"

# Key: the form upper-cased as the program does it (а..я, bytes 224..255, become А..Я,
# bytes 192..223). Sorted by key, and within a key lower-case forms (the higher bytes)
# first; the first form of each key is kept.
tr '\340-\377' '\300-\337' <"$work/forms" | paste - "$work/forms" |
  sort -t "$(printf '\t')" -k1,1 -k2,2r |
  awk -F '\t' '$1 != previous { previous = $1; printf "%s\r\n", $2 }' >"$work/dic.txt"

count=$(wc -l <"$work/dic.txt")
if [ "$count" -ge 1000001 ]; then
  echo "make-wordlist.sh: $count entries, the program holds at most 1,000,000 without a warning" >&2
  exit 1
fi
mv "$work/dic.txt" "$out"
echo "make-wordlist.sh: $count entries written to $out"
