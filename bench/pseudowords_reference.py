#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Chained pseudo-words and their measures the plain way, the yardstick of
# pseudowords_bench.sh: the same algorithm as murmeli-cli pseudowords --length, written
# as simply as it can be. The list's distinct entries of the length made of Russian
# letters give trigram counts per position in dictionaries; a word starts with a
# position-0 trigram and grows a letter at a time, each drawn in proportion to its count;
# a dead end, an entry or a repeat is drawn again. The measures come from every distinct
# entry of the list and the whole table of Levenshtein distances. Measuring is by far the
# slowest part, so only the first MEASURED words are measured and the time is scaled to
# all of them. Times are processor time.
# Usage: pseudowords_reference.py LIST LENGTH COUNT [MEASURED]   (list Windows-1251)
import math
import random
import sys
import time


def upper(byte):
    return byte - 32 if byte >= 224 else byte


def is_letter(byte):
    return byte >= 192 or byte in (0xA8, 0xB8)


def distance(a, b):
    row = list(range(len(b) + 1))
    for i in range(1, len(a) + 1):
        diagonal, row[0] = row[0], i
        for j in range(1, len(b) + 1):
            above = row[j]
            row[j] = min(above + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1]))
            diagonal = above
    return row[len(b)]


def main():
    path, length, count = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    measured = int(sys.argv[4]) if len(sys.argv) > 4 else 3
    started = time.process_time()
    with open(path, "rb") as f:
        lines = f.read().split(b"\n")
    entries = []
    seen = set()
    for line in lines:
        entry = bytes(upper(b) for b in line.rstrip(b"\r"))
        if entry and entry not in seen:
            seen.add(entry)
            entries.append(entry)
    loaded = time.process_time()

    trigrams = {}  # (position, first two letters) -> {third letter: count}
    starts = {}
    bigrams = {}
    for entry in entries:
        if len(entry) != length or not all(is_letter(b) for b in entry):
            continue
        for p in range(length - 2):
            following = trigrams.setdefault((p, entry[p:p + 2]), {})
            following[entry[p + 2]] = following.get(entry[p + 2], 0) + 1
        starts[entry[:3]] = starts.get(entry[:3], 0) + 1
        for p in range(length - 1):
            bigrams[(p, entry[p:p + 2])] = bigrams.get((p, entry[p:p + 2]), 0) + 1
    built = time.process_time()

    rng = random.Random(1)
    start_words = list(starts)
    start_weights = [starts[w] for w in start_words]
    words = []
    kept = set()
    for _ in range(max(1000 * count, 100000)):
        if len(words) == count:
            break
        word = rng.choices(start_words, start_weights)[0]
        for p in range(1, length - 2):
            following = trigrams.get((p, word[p:p + 2]))
            if not following:
                word = None
                break
            letters = list(following)
            word += bytes([rng.choices(letters, [following[c] for c in letters])[0]])
        if word is None or word in seen or word in kept:
            continue
        kept.add(word)
        words.append(word)
    chained = time.process_time()

    for word in words[:measured]:
        distances = [distance(word, entry) for entry in entries]
        nearest = min(range(len(entries)), key=lambda i: distances[i])
        n = sum(1 for d in distances if d == 1)
        old20 = sum(sorted(distances)[:20]) / min(20, len(distances))
        frequency = sum(math.log10(1 + bigrams.get((p, word[p:p + 2]), 0))
                        for p in range(length - 1)) / (length - 1)
        print(f"{word.decode('cp1251')} {entries[nearest].decode('cp1251')} "
              f"{distances[nearest]} {n} {old20:.2f} {frequency:.2f}")
    done = time.process_time()

    per_word = (done - chained) / max(min(measured, len(words)), 1)
    print(f"load {loaded - started:.2f} s, model {built - loaded:.3f} s, "
          f"{len(words)} words chained in {chained - built:.3f} s, "
          f"measures {per_word:.2f} s a word: {per_word * len(words):.0f} s for all "
          f"{len(words)}, {loaded - started + built - loaded + chained - built + per_word * len(words):.0f} s in all")


main()
