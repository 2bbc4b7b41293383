#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The bash completion of murmeli-cli as bash runs it: the script is sourced and its
# function called with the words of a command line, as bash calls it on Tab; each row says
# what it must propose. The zsh and fish scripts are checked for syntax where those shells
# are installed.
set -euo pipefail
completion=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# shellcheck source=/dev/null
source "$completion/murmeli-cli"
[ "$(complete -p murmeli-cli)" = "complete -F _murmeli_cli murmeli-cli" ] ||
  fail "the completion is not registered for murmeli-cli"

mkdir -p "$work/lists/sub"
touch "$work/lists/dic.txt" "$work/lists/dic-old.txt"

# What the completion proposes for the words given (the last is the one being completed;
# "" an empty one), sorted, one line.
proposed() {
  COMP_WORDS=("$@")
  COMP_CWORD=$(($# - 1))
  COMPREPLY=()
  _murmeli_cli
  printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' ' | sed 's/ $//'
}

# row: words (a field each, "" for an empty word) | exact: the proposals, or has: words
# among them and no: words that must not be
rows=(
  'murmeli-cli|""|has: prose verse match experiment adapt speak pseudowords help --help --version'
  'murmeli-cli|ps|exact: pseudowords'
  'murmeli-cli|--v|exact: --version'
  'murmeli-cli|help|ex|exact: experiment'
  'murmeli-cli|verse|--st|exact: --stanza'
  'murmeli-cli|verse|--stanza|""|exact: couplet quatrain'
  'murmeli-cli|verse|--rhyme|f|exact: feminine'
  'murmeli-cli|prose|""|has: --consonants --vowels --words --max-length --min-length --count --seed --encoding --help no: --stanza --dictionary'
  'murmeli-cli|prose|--words|""|exact: '
  'murmeli-cli|match|--format|""|exact: csv json text'
  'murmeli-cli|match|--format|=|j|exact: json'
  'murmeli-cli|match|--format|=|exact: csv json text'
  'murmeli-cli|adapt|--encoding|c|exact: cp1251'
  'murmeli-cli|match|--|has: --dictionary --format --encoding --neighbours --help'
  "murmeli-cli|match|--dictionary|$work/lists/dic|exact: $work/lists/dic-old.txt $work/lists/dic.txt"
  "murmeli-cli|match|$work/lists/d|exact: $work/lists/dic-old.txt $work/lists/dic.txt"
  "murmeli-cli|pseudowords|$work/lists/d|exact: "
  "murmeli-cli|speak|--voice-data|$work/lists/|exact: $work/lists/sub"
  "murmeli-cli|speak|-o|$work/lists/dic.|exact: $work/lists/dic.txt"
  'murmeli-cli|experiment|--verse|--r|exact: --rhyme --runs'
  'murmeli-cli|pseudowords|--like|""|exact: '
  'murmeli-cli|nonsense|""|exact: '
)
for row in "${rows[@]}"; do
  IFS='|' read -ra fields <<<"$row"
  want=${fields[-1]}
  unset 'fields[-1]'
  words=()
  for field in "${fields[@]}"; do
    [ "$field" = '""' ] && words+=("") || words+=("$field")
  done
  got=$(proposed "${words[@]}")
  case $want in
    exact:*)
      expected=$(tr ' ' '\n' <<<"${want#exact: }" | sed '/^$/d' | sort | tr '\n' ' ' | sed 's/ $//')
      [ "$got" = "$expected" ] || fail "$row: proposed '$got'"
      ;;
    has:*)
      wanted=${want#has: }
      for word in ${wanted%%no:*}; do
        [[ " $got " == *" $word "* ]] || fail "$row: $word not proposed (got '$got')"
      done
      if [[ $wanted == *no:* ]]; then
        for word in ${wanted#*no: }; do
          [[ " $got " != *" $word "* ]] || fail "$row: $word proposed"
        done
      fi
      ;;
  esac
done

if command -v zsh >/dev/null; then zsh -n "$completion/_murmeli-cli" || fail "zsh script"; fi
if command -v fish >/dev/null; then fish -n "$completion/murmeli-cli.fish" || fail "fish script"; fi
echo "bash completion: every command line as expected"
