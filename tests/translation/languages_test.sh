#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# murmeli-cli under a Russian locale, C.UTF-8 and a locale it has no catalogue for.
#
# What scripts read is the same in every language: each command's standard output (CSV,
# JSON, the text of prose and verse) and its exit status are the same byte for byte under
# ru_RU.UTF-8 and C.UTF-8; only the messages on standard error (and --help) are Russian.
# Then a table of messages as each locale shows them. Skipped (77) where the ru_RU.UTF-8
# locale is not installed (scripts/setup.sh makes it).
set -uo pipefail
cli=$(realpath "$1")
if ! locale -a 2>/dev/null | grep -qix 'ru_RU\.utf-\?8'; then
  echo "SKIP: the ru_RU.UTF-8 locale is not installed (locale-gen ru_RU.UTF-8)"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
mkdir home
failed=0
fail() { echo "FAIL: $*" >&2; failed=1; }

# Run LOCALE NAME ARGS...: the command under the locale, its streams and status kept.
Run() {
  local locale=$1 name=$2
  shift 2
  env -u LC_ALL -u LC_MESSAGES -u LANGUAGE HOME="$work/home" XDG_DATA_HOME="$work/home/data" \
    XDG_CACHE_HOME="$work/home/cache" LANG="$locale" "$cli" "$@" \
    >"$name.$locale.out" 2>"$name.$locale.err" </dev/null
  echo $? >"$name.$locale.status"
}

printf 'Мама мыла раму. Шла Саша по шоссе и сосала сушку.\n' >text.txt
printf 'КОРОВА\nМОЛОКО\nДОРОГА\n' >words.txt
printf 'КАРОВА\nМАЛОКО\nДАРОГА\n' >nonwords.txt

commands=(
  "match-csv|match --format csv text.txt"
  "match-json|match --format json text.txt"
  "match-text|match text.txt"
  "experiment-csv|experiment --runs 3 --seed 7 --format csv"
  "experiment-json|experiment --runs 3 --seed 7 --format json"
  "pseudowords-csv|pseudowords --length 6 --count 5 --seed 1 --format csv"
  "pseudowords-json|pseudowords --length 6 --count 5 --seed 1 --format json"
  "pseudowords-like|pseudowords --like КОРОВА,ЯЯ --count 3 --seed 1 --format csv"
  "evaluate-csv|evaluate --words words.txt --nonwords nonwords.txt --seed 3 --format csv"
  "evaluate-json|evaluate --words words.txt --nonwords nonwords.txt --seed 3 --format json"
  "prose|prose --seed 5"
  "prose-noseed|prose --count 1 --words 0"
  "verse|verse --seed 5"
  "wordlist|wordlist --removed"
  "adapt-csv|adapt --format csv"
  "adapt-json|adapt --format json"
  "missing|match --format csv nosuch.txt"
  "badoption|match --format csv --bogus"
  "badnumber|experiment --runs many --format json"
)
differing=0
for entry in "${commands[@]}"; do
  name=${entry%%|*}
  read -r -a args <<<"${entry#*|}"
  for locale in ru_RU.UTF-8 C.UTF-8; do
    Run "$locale" "$name" "${args[@]}"
  done
  cmp -s "$name.ru_RU.UTF-8.out" "$name.C.UTF-8.out" ||
    fail "$name: standard output differs between ru_RU.UTF-8 and C.UTF-8"
  cmp -s "$name.ru_RU.UTF-8.status" "$name.C.UTF-8.status" ||
    fail "$name: the exit status differs ($(cat "$name.ru_RU.UTF-8.status") and $(cat "$name.C.UTF-8.status"))"
  cmp -s "$name.ru_RU.UTF-8.err" "$name.C.UTF-8.err" || differing=$((differing + 1))
done
# The failing runs wrote their message, and each speaks its locale's language.
[ "$differing" -ge 3 ] || fail "only $differing runs' standard error differs between the languages"

# Messages: (arguments, what ru_RU.UTF-8 says, what C.UTF-8 and an unknown locale say).
messages=(
  "match nosuch.txt|не удаётся прочитать nosuch.txt: |cannot read nosuch.txt: No such file or directory"
  "match --bogus|неизвестный параметр --bogus|unknown option --bogus"
  "match --bogus|Подробнее: «murmeli-cli match --help».|Try 'murmeli-cli match --help'."
  "experiment --runs 0|--runs должен быть целым числом от 1 до 1000000, а не «0»|--runs must be a whole number from 1 to 1000000, not '0'"
  "pseudowords --min-length 5 --max-length 3|--min-length не может быть больше --max-length|--min-length must not exceed --max-length"
  "help pseudowords|Применение: murmeli-cli pseudowords|Usage: murmeli-cli pseudowords"
)
for entry in "${messages[@]}"; do
  IFS='|' read -r arguments russian english <<<"$entry"
  read -r -a args <<<"$arguments"
  for locale in ru_RU.UTF-8 C.UTF-8 xx_YY.UTF-8; do
    Run "$locale" message "${args[@]}"
    expected=$english
    [ "$locale" = ru_RU.UTF-8 ] && expected=$russian
    grep -qF -- "$expected" message."$locale".out message."$locale".err ||
      fail "murmeli-cli $arguments under $locale does not say: $expected (it says: $(cat message."$locale".err message."$locale".out | head -3))"
  done
done
# The help is all Russian: no sentence of the English one is left in it.
Run ru_RU.UTF-8 help help pseudowords
Run C.UTF-8 help help pseudowords
grep -E '[a-z]+ [a-z]+ [a-z]+ [a-z]+' help.C.UTF-8.out >help.sentences
left=$(grep -cxFf help.sentences help.ru_RU.UTF-8.out)
[ "$left" -eq 0 ] || fail "help pseudowords under ru_RU.UTF-8 keeps $left English lines"
exit $failed
