#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Compares what two builds' murmeli-cli write, byte for byte, over a fixed corpus of runs:
# every command with its usual options and every --format, its failures (bad options,
# missing and empty files), each command's --help and --version; search asks a stand-in
# engine on this computer (127.0.0.1), never one elsewhere. Each run of each build
# has a fresh folder of its own (its working folder with the input files, its home, cache
# and temporary folder) and keeps its standard output, standard error, exit status and
# the files it wrote (WAV files, reports, rewritten lists, removed words); the build
# folder, the run's folder, the day the build made its list, the stand-in's port and
# today's date are written as BUILD, SCRATCH, LIST-DATE, PORT and TODAY, so that only what
# the program says differs. Every run is given a seed.
# Prints a unified diff for every run that differs; exit status 0 when none does, 1 when
# one does, 2 on a usage error.
#
#   scripts/compare-builds.sh [--cache off|cold|warm|all] [--jobs N] [--keep FOLDER]
#                             [--old-env NAME=VALUE]... [--new-env NAME=VALUE]...
#                             OLD_BUILD NEW_BUILD
#
# OLD_BUILD and NEW_BUILD are build folders (murmeli-cli with dic.txt beside it, as the
# build lays them out). --cache: off (MURMELI_NO_CACHE=1), cold (an empty cache), warm
# (each run made once to fill its cache, its folder set back as it was, then made again
# and kept; a run that wrote no cache is kept at once), or all three (the default).
# --jobs: runs at once (default: the processors, at most 8). --keep: the runs' records are
# left in FOLDER/MODE/old|new/NAME. --old-env and --new-env: a variable of the environment
# of the old or the new build's runs (which get no other but their folders', PATH and
# LC_ALL=C.UTF-8). The same build as both shows that the corpus itself is deterministic;
# the same build with a different variable, that the variable changes no output.
set -euo pipefail

usage() {
  echo "Usage: scripts/compare-builds.sh [--cache off|cold|warm|all] [--jobs N]" \
    "[--keep FOLDER] [--old-env NAME=VALUE]... [--new-env NAME=VALUE]... OLD_BUILD NEW_BUILD" >&2
  exit 2
}

modes=(off cold warm)
keep=
export OLD_ENV= NEW_ENV= # NAME=VALUE lines
jobs=$(nproc)
((jobs <= 8)) || jobs=8
while [ $# -gt 0 ]; do
  case $1 in
  --cache)
    [ $# -ge 2 ] || usage
    case $2 in
    off | cold | warm) modes=("$2") ;;
    all) modes=(off cold warm) ;;
    *) usage ;;
    esac
    shift 2
    ;;
  --jobs)
    [ $# -ge 2 ] && [[ $2 =~ ^[1-9][0-9]*$ ]] || usage
    jobs=$2
    shift 2
    ;;
  --keep)
    [ $# -ge 2 ] || usage
    keep=$2
    shift 2
    ;;
  --old-env | --new-env)
    [ $# -ge 2 ] && [[ $2 =~ ^[A-Za-z_][A-Za-z0-9_]*= ]] && [[ $2 != *$'\n'* ]] || usage
    if [ "$1" = --old-env ]; then OLD_ENV+=$2$'\n'; else NEW_ENV+=$2$'\n'; fi
    shift 2
    ;;
  -h | --help)
    sed -n '3,29s/^# \{0,1\}//p' "$0"
    exit 0
    ;;
  -*) usage ;;
  *) break ;;
  esac
done
[ $# -eq 2 ] || usage

# The program of a build folder, and the folder (with no link in its path).
program_of() {
  local folder
  folder=$(cd "$1" 2>/dev/null && pwd -P) || {
    echo "compare-builds: no build folder $1" >&2
    exit 2
  }
  for cli in "$folder/murmeli-cli" "$folder/cli/murmeli-cli"; do
    if [ -x "$cli" ]; then
      echo "$cli"
      return
    fi
  done
  echo "compare-builds: $1 holds no murmeli-cli" >&2
  exit 2
}
export OLD_CLI NEW_CLI OLD_BUILD NEW_BUILD
OLD_CLI=$(program_of "$1")
NEW_CLI=$(program_of "$2")
OLD_BUILD=$(cd "$1" && pwd -P)
NEW_BUILD=$(cd "$2" && pwd -P)
for cli in "$OLD_CLI" "$NEW_CLI"; do
  [ -f "$(dirname "$cli")/dic.txt" ] || {
    echo "compare-builds: no dic.txt beside $cli" >&2
    exit 2
  }
done

export WORK
WORK=$(mktemp -d -t murmeli-compare-XXXXXX)
trap 'rm -rf "$WORK"' EXIT

# What the runs must never change: the files a program writes beside itself (the word
# list, removed words, the temporary files of a rewrite).
guard() {
  local cli
  for cli in "$OLD_CLI" "$NEW_CLI"; do
    sha256sum "$(dirname "$cli")/dic.txt"
    find "$(dirname "$cli")" -maxdepth 1 \( -name 'dic.*' -o -name 'removed.txt*' -o \
      -name '*.murmeli-*' -o -name '.murmeli-*' \) -printf '%p %s %T@\n' | LC_ALL=C sort
  done
}
guarded=$(guard)

# The input files, each run given a copy in its working folder (all of one fixed time, so
# that a list's date reads the same every time). Lists are Windows-1251 with CR LF.
cp1251() { sed 's/$/\r/' | iconv -f UTF-8 -t CP1251; }
fixtures=$WORK/fixtures
mkdir -p "$fixtures/files/afolder" "$fixtures/home/.local/share/murmeli"
(
  cd "$fixtures/files"
  printf 'Дом стоит у леса. Кот спит на печи, а мир тих!\nЁлка и ёж — hello 123.\n\n  Новый абзац: сон, рот, пир; бег?\n' >text.txt
  cp1251 <text.txt >text1251.txt
  printf 'hello world 123\n' >latin.txt
  : >empty.txt
  printf '%s\n' ДОМ КОТ ЛЕС МИР СОН РОТ ПИР БЕГ И А НА У ЛЕСА СТОИТ СПИТ ПЕЧИ | cp1251 >small.txt
  printf '%s\n' ДОМ КОШКА ОКНО РЕКА ЗИМА ГОРОД ЛАМПА СТОЛ ДОРОГА МОЛОКО >words.txt
  printf '%s\n' ДИМ КЕШКА ОКНУ РУКО ЗЕМО ГАРОД ЛУМПА СТИЛ ДАРАГУ МАЛИКО >nonwords.txt
  printf '%s\n' КОШКА ОКНО ГОРОД '' МОЛОКО ЛАМПА >templates.txt
  printf 'word,template\nДИМ,ДОМ\n"КЕШКА",КОШКА\nОКНУ,ОКНО\nРУКО,РЕКА\nЗЕМО,ЗИМА\nГАРОД,ГОРОД\n' >stimuli.csv
  printf '\x01\x02\xff\xfe\x00binary\r\n' >binary.lst
)
printf 'Дом и сон, дом.\n' >"$fixtures/files/search.txt"
cp1251 <"$fixtures/files/search.txt" >"$fixtures/files/search1251.txt"
printf 'Дом и рот.\n' >"$fixtures/files/stop.txt"
# search asks only the stand-in engine on this computer (each word's count made from its
# letters; СОН is not found, РОТ is a server error); no run asks an engine elsewhere.
python3 -c '
import http.server, json, os, sys, urllib.parse
class Engine(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        word = urllib.parse.parse_qs(urllib.parse.urlparse(self.path).query).get("w", [""])[0]
        if word in ("СОН", "РОТ"):
            self.send_response(404 if word == "СОН" else 500)
            self.end_headers()
            return
        body = json.dumps({"count": sum(map(ord, word)) % 1000}).encode()
        self.send_response(200)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)
    def log_message(self, *arguments):
        pass
server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Engine)
with open(sys.argv[1] + ".new", "w") as port:
    print(server.server_address[1], file=port)
os.rename(sys.argv[1] + ".new", sys.argv[1])
server.serve_forever()
' "$WORK/standin-port" &
standin=$!
trap 'kill "$standin" 2>/dev/null; rm -rf "$WORK"' EXIT
for _ in $(seq 100); do
  [ ! -s "$WORK/standin-port" ] || break
  sleep 0.1
done
read -r port <"$WORK/standin-port" || {
  echo "compare-builds: the stand-in search engine did not start" >&2
  exit 2
}
engine() {
  printf 'name = %s\ntitle = Стенд\nmeaning = счёт стенда\n' "$1"
  printf 'site = http://127.0.0.1:%s\n' "$port"
  printf 'request = http://127.0.0.1:%s/count?w={word}%s\ncount = json /count\n' "$port" "$2"
  printf 'not-found = status 404\npace = 200\n'
}
engine local '' >"$fixtures/files/local.engine"
engine keyed '&key={secret}' >"$fixtures/files/keyed.engine"
printf 'secret-env = MURMELI_STANDIN_KEY\n' >>"$fixtures/files/keyed.engine"
printf 'name = bad\nrequest = ftp://127.0.0.1/{word}\ncount = sideways\n' \
  >"$fixtures/files/bad.engine"
mkdir -p "$fixtures/home/.local/share/murmeli/engines"
engine own '' >"$fixtures/home/.local/share/murmeli/engines/own.engine"
printf '%s\n' КОТ ЛЕС | cp1251 >"$fixtures/home/.local/share/murmeli/removed.txt"
printf '%s\n' ДОМ КОТ | cp1251 >"$fixtures/home/.local/share/murmeli/dic.txt"
find "$fixtures" -exec touch -h -d '2020-01-02 03:04:05 UTC' {} +

# The corpus, a run a line: name | standard input (a file of the working folder, or empty
# for none) | set-up (empty: the build's program, an empty home; "copy": a copy of the
# program with its dic.txt, dic.version and modules in the run's folder, and a home with removed
# words and an own copy of the list) | the arguments, as the shell splits them. Runs that
# write the user's removed words use a copy (a faulty build could write beside the
# program); no run removes words from the list beside the build's program.
corpus=$WORK/corpus
cat >"$corpus" <<'EOF'
version|||--version
help|||--help
help-command|||help
help-prose|||help prose
no-command||| 
unknown-command|||frobnicate
help-unknown|||help frobnicate
unknown-option|||--frobnicate
prose-help|||prose --help
verse-help|||verse --help
match-help|||match --help
experiment-help|||experiment --help
adapt-help|||adapt --help
speak-help|||speak --help
pseudowords-help|||pseudowords --help
evaluate-help|||evaluate --help
wordlist-help|||wordlist --help
prose|||prose --seed 1
prose-count|||prose --seed 2 --count 3
prose-settings|||prose --seed 3 --consonants бвг --vowels ао --words 4 --max-length 7 --min-length 2
prose-cp1251|||prose --seed 4 --encoding cp1251 --count 2
prose-cp1251-sets|||prose --seed 5 --encoding cp1251 --consonants $'\xe1\xe2\xe3' --vowels $'\xe0\xee'
prose-largest-seed|||prose --seed 18446744073709551615 --words 3
prose-seed-past-end|||prose --seed 18446744073709551615 --count 2
prose-negative-seed|||prose --seed -1
prose-words-range|||prose --seed 1 --words 101
prose-lengths-crossed|||prose --seed 1 --min-length 6 --max-length 5
prose-empty-set|||prose --seed 1 --consonants ''
prose-latin-set|||prose --seed 1 --vowels aeiou
prose-unknown-option|||prose --seed 1 --bogus
prose-missing-value|||prose --seed 1 --count
prose-bad-encoding|||prose --seed 1 --encoding latin1
prose-stray-argument|||prose --seed 1 text.txt
verse|||verse --seed 1
verse-couplet-feminine|||verse --seed 2 --stanza couplet --rhyme feminine
verse-settings|||verse --seed 3 --syllables 12 --verse-word-length 4 --count 2
verse-cp1251|||verse --seed 4 --encoding cp1251
verse-sets|||verse --seed 5 --consonants мнр --vowels аи
verse-bad-stanza|||verse --seed 1 --stanza sonnet
verse-bad-rhyme|||verse --seed 1 --rhyme dactylic
verse-syllables-range|||verse --seed 1 --syllables 1
match|||match text.txt
match-stdin|text.txt||match
match-dash|text.txt||match -
match-csv|||match --format csv text.txt
match-json|||match --format json text.txt
match-small-list|||match --dictionary small.txt --format csv text.txt
match-cp1251|||match --encoding cp1251 --format json text1251.txt
match-no-cache|||match --no-cache text.txt
match-neighbours|||match --neighbours text.txt
match-neighbours-csv|||match --neighbours --format csv text.txt
match-neighbours-json|||match --neighbours --format json --dictionary small.txt text.txt
match-empty-text|||match empty.txt
match-no-russian|||match latin.txt
match-missing-text|||match missing.txt
match-missing-list|||match --dictionary missing.lst text.txt
match-folder-list|||match --dictionary afolder text.txt
match-empty-list|||match --dictionary empty.txt text.txt
match-binary-list|||match --dictionary binary.lst --format csv text.txt
match-bad-format|||match --format xml text.txt
match-two-files|||match text.txt latin.txt
experiment|||experiment --runs 5 --seed 1
experiment-csv|||experiment --runs 5 --seed 1 --format csv
experiment-json|||experiment --runs 5 --seed 1 --format json
experiment-verse|||experiment --runs 3 --seed 2 --verse --stanza couplet --rhyme feminine
experiment-neighbours|||experiment --runs 3 --seed 3 --neighbours --dictionary small.txt --format csv
experiment-settings|||experiment --runs 4 --seed 4 --words 3 --max-length 4 --consonants бвг --vowels ао
experiment-cp1251|||experiment --runs 4 --seed 4 --encoding cp1251 --consonants $'\xe1\xe2\xe3' --vowels $'\xe0\xee'
experiment-runs-range|||experiment --runs 0 --seed 1
experiment-missing-list|||experiment --runs 2 --seed 1 --dictionary missing.lst
adapt|||adapt
adapt-csv|||adapt --format csv
adapt-json|||adapt --format json
adapt-small-cp1251|||adapt --dictionary small.txt --encoding cp1251
adapt-empty-list|||adapt --dictionary empty.txt
adapt-missing-list|||adapt --dictionary missing.lst
speak|||speak -o out.wav text.txt
speak-json|||speak -o out.wav --format json text.txt
speak-csv-rate-pitch|||speak -o out.wav --format csv --rate 200 --pitch 30 text.txt
speak-english-voice|||speak --voice en -o out.wav --format text text.txt
speak-to-stdout|text.txt||speak
speak-cp1251|||speak -o out.wav --encoding cp1251 text1251.txt
speak-latin-words|||speak -o out.wav latin.txt
speak-empty-text|||speak -o out.wav empty.txt
speak-missing-text|||speak -o out.wav missing.txt
speak-unknown-voice|||speak --voice nosuchvoice -o out.wav text.txt
speak-rate-range|||speak --rate 10 -o out.wav text.txt
speak-format-needs-output|||speak --format json text.txt
speak-missing-folder|||speak -o nofolder/out.wav text.txt
pseudowords|||pseudowords --length 5 --count 5 --seed 1
pseudowords-lengths-csv|||pseudowords --min-length 4 --max-length 6 --count 3 --seed 2 --format csv
pseudowords-like-json|||pseudowords --like КОШКА,ОКНО --count 2 --seed 3 --format json
pseudowords-like-file-csv|||pseudowords --like-file templates.txt --count 2 --seed 4 --format csv
pseudowords-template-fails|||pseudowords --like-file words.txt --count 2 --seed 4
pseudowords-evaluate|||pseudowords --like-file templates.txt --count 1 --seed 5 --evaluate
pseudowords-tolerances|||pseudowords --like 'КОШКА ОКНО' --changed 0.5 --old20-tolerance 1 --count 2 --seed 6
pseudowords-cp1251|||pseudowords --length 6 --count 3 --seed 7 --encoding cp1251
pseudowords-small-list|||pseudowords --length 5 --count 3 --seed 1 --dictionary small.txt
pseudowords-short-template|||pseudowords --like ЯЯ,ДОМ --count 1 --seed 1
pseudowords-length-range|||pseudowords --length 2 --count 1 --seed 1
pseudowords-both-ways|||pseudowords --length 5 --like ДОМ --seed 1
pseudowords-neither-way|||pseudowords --seed 1
pseudowords-missing-file|||pseudowords --like-file missing.txt --seed 1
evaluate|||evaluate --words words.txt --nonwords nonwords.txt --seed 1
evaluate-csv|||evaluate --words words.txt --nonwords nonwords.txt --seed 1 --format csv
evaluate-json-per-item|||evaluate --words words.txt --nonwords nonwords.txt --seed 2 --resamples 200 --per-item --format json
evaluate-orders|||evaluate --words words.txt --nonwords nonwords.txt --seed 3 --k 3 --order interleaved --orders 3 --resamples 100
evaluate-columns|||evaluate --nonwords stimuli.csv --nonwords-column word --words stimuli.csv --words-column template --seed 4 --resamples 100
evaluate-stdin|words.txt||evaluate --words - --nonwords nonwords.txt --seed 5 --resamples 100
evaluate-no-nonwords|||evaluate --words words.txt --seed 1
evaluate-missing-file|||evaluate --words words.txt --nonwords missing.txt --seed 1
evaluate-resamples-range|||evaluate --words words.txt --nonwords nonwords.txt --seed 1 --resamples 5
evaluate-empty-words|||evaluate --words empty.txt --nonwords nonwords.txt --seed 1
evaluate-unknown-column|||evaluate --words stimuli.csv --words-column nosuch --nonwords nonwords.txt --seed 1
search-help|||search --help
search-list-engines|||search --list-engines
search-list-own-engines||copy|search --list-engines
search|||search --engine-file local.engine search.txt
search-csv|||search --engine-file local.engine --format csv search.txt
search-json-report|||search --engine-file local.engine --format json --report report.htm search.txt
search-cp1251|||search --engine-file local.engine --encoding cp1251 --report report.htm search1251.txt
search-stdin|search.txt||search --engine-file local.engine --quiet
search-own-engine||copy|search --engine own search.txt
search-server-error|||search --engine-file local.engine stop.txt
search-unknown-engine|||search --engine nosuch search.txt
search-missing-profile|||search --engine-file missing.engine search.txt
search-bad-profile|||search --engine-file bad.engine search.txt
search-key-missing|||search --engine-file keyed.engine search.txt
search-empty-text|||search --engine-file local.engine empty.txt
search-no-russian|||search --engine-file local.engine latin.txt
search-bad-format|||search --engine-file local.engine --format xml search.txt
wordlist|||wordlist
wordlist-given|||wordlist --dictionary small.txt
wordlist-remove-from-copy|||wordlist --dictionary small.txt --remove кот дом нет
wordlist-remove-cp1251|||wordlist --dictionary small.txt --encoding cp1251 --remove $'\xcb\xc5\xd1'
wordlist-remove-nothing|||wordlist --dictionary small.txt --remove
wordlist-given-removed|||wordlist --dictionary small.txt --removed
wordlist-missing-list|||wordlist --dictionary missing.lst
wordlist-seeded||copy|wordlist
wordlist-removed||copy|wordlist --removed
wordlist-restore||copy|wordlist --restore кот мир
wordlist-reset||copy|wordlist --reset
wordlist-reset-own-copy||copy|wordlist --reset --own-copy
wordlist-own-copy-alone||copy|wordlist --own-copy
EOF

# Writes FILE as a record shows it: text with the folders, the list's date, the port and
# today's date replaced (see the top); anything else (audio) and anything over a megabyte
# (a word list) as its size, checksum and first bytes.
show() {
  if [ ! -s "$1" ]; then
    echo "(empty)"
  elif [ "$(stat -c %s "$1")" -gt 1048576 ] || perl -0777 -ne 'exit(/\0/ ? 0 : 1)' "$1"; then
    echo "($(stat -c %s "$1") bytes, sha256 $(sha256sum <"$1" | cut -d' ' -f1))"
    od -An -tx1 -N64 "$1"
  else
    perl -0777 -pe 'for $r (sort { length $b <=> length $a } ($ENV{SCRATCH}, $ENV{BUILD})) {
        $n = $r eq $ENV{SCRATCH} ? "SCRATCH" : "BUILD";
        s/\Q$r\E/$n/g;
      }
      s/(\(version [^,()]*, )\Q$ENV{LISTDATE}\E\)/$1LIST-DATE)/g;
      s/127\.0\.0\.1:\Q$ENV{port}\E\b/127.0.0.1:PORT/g;
      s/\b\Q$ENV{TODAY}\E\b/TODAY/g;
      $_ .= "\n(no line end at the end)\n" unless /\n\z/' "$1"
  fi
}

# Gives the run's folder its input files and home as they were at the start.
set_back() {
  local run=$1 setup=$2 file
  rm -rf "$run/home" "$run/tmp"
  mkdir -p "$run/home" "$run/tmp" "$run/files"
  if [ "$setup" = copy ]; then cp -a "$fixtures/home/." "$run/home/"; fi
  # Input files are copied back in place (where they were changed), so that a list keeps
  # its identity and the cache filled by the first of two runs holds for the second.
  (cd "$run/files" && find . -mindepth 1 ! -type d) | while read -r file; do
    [ -e "$fixtures/files/$file" ] || rm -f "$run/files/$file"
  done
  (cd "$fixtures/files" && find . -mindepth 1 ! -type d) | while read -r file; do
    cmp -s "$fixtures/files/$file" "$run/files/$file" ||
      cp "$fixtures/files/$file" "$run/files/$file"
    touch -d '2020-01-02 03:04:05 UTC' "$run/files/$file"
  done
  (cd "$fixtures/files" && find . -type d) | while read -r file; do
    mkdir -p "$run/files/$file"
  done
}

# One run: MODE SIDE (old or new) LINE (of the corpus); writes its record.
run_one() {
  local mode=$1 side=$2 line=$3 row name input setup args cli build
  row=$(sed -n "${line}p" "$corpus")
  IFS='|' read -r name input setup args <<<"$row"
  local variables
  if [ "$side" = old ]; then
    cli=$OLD_CLI build=$OLD_BUILD variables=$OLD_ENV
  else
    cli=$NEW_CLI build=$NEW_BUILD variables=$NEW_ENV
  fi
  local build_cli=$cli
  local run=$WORK/runs/$mode/$side/$name
  mkdir -p "$run/files" "$run/cache"
  cp -a "$fixtures/files/." "$run/files/"
  set_back "$run" "$setup"
  if [ "$setup" = copy ]; then
    mkdir "$run/bin"
    cp -p "$cli" "$(dirname "$cli")"/dic.txt "$(dirname "$cli")"/dic.version "$run/bin/"
    # and the modules the tool opens from beside itself (search's network navigator)
    find "$(dirname "$cli")" -maxdepth 1 -name 'murmeli_*.so' -exec cp -p {} "$run/bin/" \;
    cli=$run/bin/$(basename "$cli")
  fi
  local environment=(env -i PATH=/usr/local/bin:/usr/bin:/bin LC_ALL=C.UTF-8 HOME="$run/home"
    XDG_CACHE_HOME="$run/cache" TMPDIR="$run/tmp")
  [ "$mode" != off ] || environment+=(MURMELI_NO_CACHE=1)
  local variable
  while IFS= read -r variable; do
    [ -z "$variable" ] || environment+=("$variable")
  done <<<"$variables"
  eval "set -- $args"
  local stdin=/dev/null
  [ -z "$input" ] || stdin=$run/files/$input
  environment+=(timeout 300 "$cli" "$@")
  local status=0
  (cd "$run/files" && "${environment[@]}" <"$stdin" >"$run/out" 2>"$run/err") || status=$?
  # Warm: a run that filled its cache is made again from its folder as it was; one that
  # wrote no cache would find the same empty cache again, so it is kept as it is.
  if [ "$mode" = warm ] && [ -n "$(find "$run/cache" -type f -print -quit)" ]; then
    set_back "$run" "$setup"
    status=0
    (cd "$run/files" && "${environment[@]}" <"$stdin" >"$run/out" 2>"$run/err") || status=$?
  fi
  # The shipped list's date, the day the build made it, is written as LIST-DATE.
  # So are the stand-in engine's port and today's date (in a search's report).
  export SCRATCH=$run BUILD=$build LISTDATE TODAY
  LISTDATE=$(date -u -r "$(dirname "$build_cli")/dic.txt" +%F)
  TODAY=$(LC_ALL=C date '+%-d %b %Y')
  {
    echo "\$ murmeli-cli $args${input:+ < $input}${setup:+ (a $setup of the program)}"
    echo "exit status: $status"
    echo "--- standard output"
    show "$run/out"
    echo "--- standard error"
    show "$run/err"
    # Every file the run left: new or changed input files, the home's, the temporary
    # folder's (the cache's are its own business: they name the files' identities).
    local file
    local folders=(files home tmp)
    [ "$setup" != copy ] || folders+=(bin)
    local left
    left=$(cd "$run" && find "${folders[@]}" -mindepth 1 ! -type d | LC_ALL=C sort)
    while read -r file; do
      case $file in
      '') continue ;;
      files/*) ! cmp -s "$run/$file" "$fixtures/$file" || continue ;;
      bin/dic.txt | bin/dic.version | bin/murmeli-cli | bin/murmeli_*.so)
        ! cmp -s "$run/$file" "$(dirname "$build_cli")/${file#bin/}" || continue
        ;;
      home/*) [ "$setup" != copy ] || ! cmp -s "$run/$file" "$fixtures/$file" || continue ;;
      esac
      echo "--- file $file"
      show "$run/$file"
    done <<<"$left"
    (cd "$fixtures" && find files -mindepth 1 ! -type d; [ "$setup" != copy ] ||
      find home -mindepth 1 ! -type d) | LC_ALL=C sort | while read -r file; do
      [ -e "$run/$file" ] || echo "--- file $file: removed"
    done
    if [ "$setup" = copy ]; then
      for file in bin/dic.txt bin/dic.version; do
        [ -e "$run/$file" ] || echo "--- file $file: removed"
      done
    fi
  } >"$WORK/records/$mode/$side/$name"
  rm -rf "$run"
}
export -f run_one show set_back
export corpus fixtures port

lines=$(wc -l <"$corpus")
for mode in "${modes[@]}"; do
  mkdir -p "$WORK/records/$mode/old" "$WORK/records/$mode/new"
  for ((line = 1; line <= lines; line++)); do echo "$mode old $line $mode new $line"; done
done | xargs -P "$jobs" -n 3 bash -c 'run_one "$@"' run_one

differing=0
for mode in "${modes[@]}"; do
  while IFS='|' read -r name _; do
    old=$WORK/records/$mode/old/$name new=$WORK/records/$mode/new/$name
    if ! cmp -s "$old" "$new"; then
      differing=$((differing + 1))
      diff -u --label "old/$mode/$name" --label "new/$mode/$name" "$old" "$new" || true
    fi
  done <"$corpus"
done

if [ -n "$keep" ]; then
  mkdir -p "$keep"
  cp -a "$WORK/records/." "$keep/"
fi
if [ "$(guard)" != "$guarded" ]; then
  echo "compare-builds: a run changed the files beside a program:" >&2
  diff <(echo "$guarded") <(guard) >&2 || true
  exit 1
fi
echo "compare-builds: $lines runs, cache ${modes[*]}:" \
  "$differing of $((lines * ${#modes[@]})) differ" >&2
[ "$differing" -eq 0 ]
