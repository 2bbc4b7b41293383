#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs every example of the manual pages and the READMEs as a user would type it, against
# the built programs and the shipped word list laid out as installed (a prefix of their own:
# bin/, share/murmeli/dic.txt, share/man/), each example in a scratch folder of its own
# (its working folder and its home), and fails on a command whose exit status is not the
# one expected.
#
#   examples_test.sh BUILD SOURCE DOCUMENT...
#
# A document is a manual page the build made (*.1: every literal block is an example, read
# from the page as man shows it) or a Markdown file (every ```sh block is an example; other
# blocks, such as output shown, are not). The commands of one example run one after another
# in one shell, a line ending in a backslash going on into the next. A command expects exit
# status 0 unless its comment says otherwise, in words that read naturally in the page:
#
#   murmeli-cli match nosuch.txt        # exit status 1: the file cannot be read
#   murmeli-cli prose | aplay           # needs sound         (not run)
#   murmeli                             # needs a display     (not run)
#   murmeli-cli search text.txt         # needs the network   (not run)
#   (Russian pages: «код возврата 1», «нужен звук», «нужен экран», «нужна сеть»)
#
# The examples run without a network where the system lets a process have a network of its
# own (unshare -n), so that none can reach a real service.
#
# Commands that build or install the project are not run inside its own test: a
# "bash scripts/..." or "bash bench/..." command is checked to name a script of the tree
# that bash can parse, and "sudo", "apt", "cmake" and "git" commands are skipped.
#
# With --self-check instead of documents, the test runs its own small documents and checks
# that it finds the faults in them.
set -uo pipefail
build=$(realpath "$1")
source=$(realpath "$2")
shift 2

work=$(mktemp -d)
trap 'chmod -R u+w "$work" 2>/dev/null; rm -rf "$work"' EXIT

# The installed layout, made of the build's files.
prefix=$work/prefix
mkdir -p "$prefix/bin" "$prefix/lib/murmeli" "$prefix/share/murmeli" "$prefix/share/man/man1"
cp "$build/murmeli-cli" "$prefix/bin/"
[ -x "$build/murmeli" ] && cp "$build/murmeli" "$prefix/bin/"
for module in "$build"/murmeli_*.so; do # the modules the programs open when they need them
  [ -f "$module" ] && cp "$module" "$prefix/lib/murmeli/"
done
cp -p "$build/dic.txt" "$prefix/share/murmeli/dic.txt" # a copy: no example can change the build's
cp -p "$build/dic.version" "$prefix/share/murmeli/dic.version"
cp "$build/about.html" "$prefix/share/murmeli/" 2>/dev/null
cp "$build"/man/*.1 "$prefix/share/man/man1/"
for folder in "$build"/man/*/; do
  lang=$(basename "$folder")
  compgen -G "$folder*.1" >/dev/null || continue
  mkdir -p "$prefix/share/man/$lang/man1"
  cp "$folder"*.1 "$prefix/share/man/$lang/man1/"
done

# Prints the examples of a document, each line of an example as it is shown, an example
# ending with a line "@@end" and starting with "@@example LINE" (the line where it starts).
Examples() {
  local document=$1
  case $document in
    *.1)
      # Marks the literal blocks in the page and reads them from the page as man shows it.
      awk '/^\.fi$/ && open { print "@@end"; open = 0 }
           { print }
           /^\.nf$/ { block = 1; next }
           block && /^\.RS/ { print "@@example " NR; open = 1 }
           { block = 0 }' "$document" \
          >"$work/marked.1"
      MANWIDTH=200 LC_ALL=C.UTF-8 man -E UTF-8 -l -Tutf8 "$work/marked.1" 2>/dev/null |
        col -bx | awk '/^ *@@example/ { indent = index($0, "@") - 1; print substr($0, indent + 1); inside = 1; next }
                       /^ *@@end/ { print "@@end"; inside = 0; next }
                       inside { print substr($0, indent + 1) }'
      ;;
    *.md)
      awk '/^```(sh|bash)$/ { print "@@example " NR + 1; inside = 1; next }
           /^```/ && inside { print "@@end"; inside = 0; next }
           inside { print }' "$document"
      ;;
  esac
}

# The exit status a command's comment expects: a number, "display", "sound" or "project".
Expectation() {
  local command=$1
  case $command in
    *"needs a display"* | *"нужен экран"*) echo display; return ;;
    *"needs sound"* | *"нужен звук"*) echo sound; return ;;
    *"needs the network"* | *"нужна сеть"*) echo network; return ;;
  esac
  if [[ $command =~ (exit\ status|код\ возврата)\ ([0-9]+) ]]; then
    echo "${BASH_REMATCH[2]}"
    return
  fi
  case $command in
    "bash scripts/"* | "bash bench/"* | sudo\ * | apt\ * | apt-get\ * | cmake\ * | git\ *)
      echo project
      ;;
    *) echo 0 ;;
  esac
}

# Without a network of their own where the system allows it.
isolate=()
if unshare -n true 2>/dev/null; then
  isolate=(unshare -n)
elif unshare -rn true 2>/dev/null; then
  isolate=(unshare -rn)
fi

failures=0
examples=0
# Runs one example (its lines in the file $2) of the document $1, which starts at line $3.
RunExample() {
  local document=$1 lines=$2 start=$3
  local folder=$work/example-$examples
  mkdir -p "$folder/home"
  local script=$folder.sh
  : >"$script"
  local command="" line number=0
  while IFS= read -r line || [ -n "$line" ]; do
    command+=$line
    if [[ $command == *\\ ]]; then
      command+=$'\n'
      continue
    fi
    number=$((number + 1))
    local first=${command%%$'\n'*}
    local expect
    expect=$(Expectation "$command")
    local shown
    shown=$(printf '%q' "$first")
    case $expect in
      display) echo "not run (needs a display): $first" >&2 ;;
      sound) echo "not run (needs sound): $first" >&2 ;;
      network) echo "not run (needs the network): $first" >&2 ;;
      project)
        if [[ $first =~ ^bash\ ((scripts|bench)/[^ ]+) ]]; then
          local path=${BASH_REMATCH[1]}
          [ -f "$source/$path" ] && bash -n "$source/$path" ||
            { echo "FAIL: $document (example at line $start): $path is no script of the tree" >&2
              failures=$((failures + 1)); }
        else
          echo "not run (builds or installs): $first" >&2
        fi
        ;;
      *)
        {
          printf '%s\n' "$command"
          printf 'status=$?; if [ "$status" != %s ]; then echo "FAIL: %s (example at line %s): exit status $status, not %s: "%s >&2; exit 1; fi\n' \
            "$expect" "$document" "$start" "$expect" "$shown"
        } >>"$script"
        ;;
    esac
    command=""
  done <"$lines"
  if [ -n "$command" ]; then
    echo "FAIL: $document (example at line $start): its last line goes on into nothing" >&2
    failures=$((failures + 1))
  fi
  if ! (cd "$folder" && env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_DATA_HOME -u MURMELI_NO_CACHE \
        PATH="$prefix/bin:$PATH" MANPATH="$prefix/share/man" HOME="$folder/home" \
        XDG_CACHE_HOME="$work/cache" LANGUAGE= LC_ALL=C.UTF-8 \
        "${isolate[@]}" bash -o pipefail "$script" >"$folder.out" 2>"$folder.err" </dev/null); then
    cat "$folder.err" >&2
    failures=$((failures + 1))
  fi
}

RunDocument() {
  local document=$1
  local found=0 start=0 lines=$work/lines
  while IFS= read -r line; do
    case $line in
      "@@example "*) start=${line#@@example }; : >"$lines" ;;
      "@@end") examples=$((examples + 1)); found=1; RunExample "$document" "$lines" "$start" ;;
      *) printf '%s\n' "$line" >>"$lines" ;;
    esac
  done < <(Examples "$document")
  if [ "$found" = 0 ]; then
    echo "FAIL: $document: no example found" >&2
    failures=$((failures + 1))
  fi
}

if [ "${1:-}" = --self-check ]; then
  # Each small document holds one fault the test must find, or none.
  checks=$work/checks
  mkdir -p "$checks"
  fence='```'
  printf '%s\n' "$fence"sh 'printf "a\nb\n" > two.txt' '[ "$(wc -l < two.txt)" = 2 ]' \
    'murmeli-cli match nosuch.txt   # exit status 1: no such file' \
    'murmeli-cli prose --seed 1 \' '    --words 3 > text.txt' 'murmeli-cli match text.txt' \
    'murmeli   # needs a display' 'murmeli-cli search text.txt   # needs the network' \
    'bash scripts/run.sh' "$fence" >"$checks/good.md"
  printf '%s\n' "$fence"sh 'murmeli-cli prose --seed 1' 'murmeli-cli match nosuch.txt' "$fence" \
    >"$checks/unexpected-failure.md"
  printf '%s\n' "$fence"sh 'murmeli-cli prose --seed 1   # exit status 1' "$fence" \
    >"$checks/unexpected-success.md"
  printf '%s\n' "$fence"sh 'murmeli-cli prose --seed 1 \' "$fence" '```' 'not run' "$fence" \
    >"$checks/lost-continuation.md"
  printf '%s\n' "$fence"sh 'bash scripts/nosuch.sh' "$fence" >"$checks/no-script.md"
  printf '%s\n' "$fence" 'murmeli-cli nosuch' "$fence" >"$checks/no-example.md"
  printf '%s\n' 'x(1)' '' '# EXAMPLES' '' "$fence" "printf 'a\\\\nb\\\\n' > two.txt" \
    '[ "$(wc -l < two.txt)" = 2 ]' 'murmeli-cli evaluate \\' '    --help' "$fence" \
    >"$checks/good.1.scd"
  scdoc <"$checks/good.1.scd" >"$checks/good.1"
  printf '%s\n' 'x(1)' '' '# EXAMPLES' '' "$fence" "printf 'a\\nb\\n' > two.txt" \
    '[ "$(wc -l < two.txt)" = 2 ]' "$fence" >"$checks/lost-backslash.1.scd"
  scdoc <"$checks/lost-backslash.1.scd" >"$checks/lost-backslash.1"
  status=0
  for document in "$checks"/*.md "$checks"/*.1; do
    failures=0
    RunDocument "$document" 2>"$work/report"
    case $(basename "$document") in
      good.*) want=0 ;;
      *) want=1 ;;
    esac
    if [ "$((failures > 0))" != "$want" ]; then
      echo "FAIL: the check of $(basename "$document") found $failures faults:" >&2
      cat "$work/report" >&2
      status=1
    fi
  done
  [ "$status" = 0 ] && echo "the examples test finds the faults of its own documents"
  exit "$status"
fi

for document in "$@"; do
  RunDocument "$document"
done
if [ "$failures" -gt 0 ]; then
  echo "$failures of the examples failed" >&2
  exit 1
fi
echo "every example runs: $examples examples in $# documents"
