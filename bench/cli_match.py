#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# The word list statistic in a few lines of Python, the yardstick of cli_bench.sh: the list
# into a set, the text split into words of the letters А..я, every word upper-cased and
# counted. Usage: cli_match.py LIST TEXT  (list Windows-1251, text UTF-8)
import re
import sys

with open(sys.argv[1], encoding="cp1251", newline="") as f:
    entries = set(f.read().upper().splitlines())
with open(sys.argv[2], encoding="utf-8") as f:
    words = re.findall("[А-Яа-я]+", f.read())
matched = sum(1 for w in words if w.upper() in entries)
print(f"words: {len(words)}\nmatched: {matched} ({round(100 * matched / len(words))}%)")
