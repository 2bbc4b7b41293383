#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a temporary prefix, as "cmake --install build --prefix ~/.local"
# does, and checks that every file is where the system expects it (GNU folders), that
# installing writes nothing into the build folder, and that the installed programs work
# for a user who cannot write the prefix: the window program's --help and --version
# without a display, and where murmeli-cli reads its word list (the table below).
set -euo pipefail
build=$1
work=$(mktemp -d)
chmod 755 "$work"
prefix=$work/prefix
trap 'chmod -R u+w "$work" 2>/dev/null; rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# Installing writes nothing into the build folder (cmake's own install_manifest.txt aside,
# and ctest's own files of the run this test is part of).
touch "$work/before-install"
sleep 1
cmake --install "$build" --prefix "$prefix" >/dev/null
written=$(find "$build" -path "$build/Testing" -prune -o -newer "$work/before-install" -type f \
  ! -name install_manifest.txt -print)
# (Another test running beside this one would show here too: tests write into folders of
# their own.)
[ -z "$written" ] || fail "installing wrote into the build folder: $written"
touch "$work/installed"

for file in bin/murmeli bin/murmeli-cli share/murmeli/dic.txt share/murmeli/dic.version \
  share/murmeli/about.html share/applications/io.github.murmeli.Murmeli.desktop \
  share/icons/hicolor/scalable/apps/murmeli.svg \
  lib/murmeli/murmeli_strip.so share/man/man1/murmeli.1 share/man/man1/murmeli-cli.1 \
  share/man/ru/man1/murmeli.1 share/man/ru/man1/murmeli-cli.1 \
  share/doc/murmeli/WORDLIST.md share/doc/murmeli/LICENSE share/doc/murmeli/README.md \
  share/doc/murmeli/README.ru.md \
  share/metainfo/io.github.murmeli.Murmeli.metainfo.xml \
  share/bash-completion/completions/murmeli-cli share/zsh/vendor-completions/_murmeli-cli \
  share/fish/vendor_completions.d/murmeli-cli.fish; do
  [ -f "$prefix/$file" ] || fail "$file is not installed"
done
[ -x "$prefix/bin/murmeli" ] && [ -x "$prefix/bin/murmeli-cli" ] || fail "programs not executable"
[ ! -e "$prefix/bin/dic.txt" ] || fail "the word list is installed among the programs"
# Every picture and document the READMEs link is installed beside them.
for readme in README.md README.ru.md; do
  for link in $(grep -o '](docs/[^)]*)' "$prefix/share/doc/murmeli/$readme" | sed 's/^](//; s/)$//'); do
    [ -e "$prefix/share/doc/murmeli/$link" ] || fail "$readme links $link, which is not installed"
  done
done
# The pages name the files of the prefix they are installed under.
for page in murmeli murmeli-cli ru/murmeli ru/murmeli-cli; do
  folder=man1
  case $page in ru/*) folder=ru/man1; page=${page#ru/} ;; esac
  grep -q '^\.TH' "$prefix/share/man/$folder/$page.1" || fail "$folder/$page.1 is no man page"
  text=$(sed 's/\\&//g' "$prefix/share/man/$folder/$page.1") # without roff's zero-width marks
  grep -qF "$prefix/share/murmeli/dic.txt" <<<"$text" ||
    fail "$page.1 does not name the installed word list"
  grep -qF "$prefix/share/doc/murmeli/README.md" <<<"$text" ||
    fail "$page.1 does not name the installed README"
done
# The installed completion proposes the commands.
words=$(bash -c 'source "$1"; COMP_WORDS=(murmeli-cli p); COMP_CWORD=1; _murmeli_cli
  echo "${COMPREPLY[*]}"' - "$prefix/share/bash-completion/completions/murmeli-cli")
[ "$words" = "prose pseudowords" ] || fail "the installed bash completion proposes '$words'"
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$prefix/share/metainfo/io.github.murmeli.Murmeli.metainfo.xml" \
    >/dev/null || fail "the metainfo does not validate"
fi

entry=$prefix/share/applications/io.github.murmeli.Murmeli.desktop
grep -qx "Exec=\"$prefix/bin/murmeli\"" "$entry" || fail "Exec does not name the installed program"
grep -qx "TryExec=$prefix/bin/murmeli" "$entry" || fail "TryExec does not name the installed program"
grep -qx 'Icon=murmeli' "$entry" || fail "no icon"
grep -qx 'Name=Мурли' "$entry" || fail "no Russian name"
grep -q '^Categories=.*Education;' "$entry" || fail "not in Education"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$entry"
fi
grep -q '<svg' "$prefix/share/icons/hicolor/scalable/apps/murmeli.svg" || fail "icon is no SVG"

# From here on the programs run as a user who cannot write the prefix: as root, the user
# nobody; otherwise the prefix is made read-only. Their home is a folder of their own.
home=$work/home
mkdir -p "$home"
if [ "$(id -u)" -eq 0 ]; then
  chown -R nobody "$home"
  as_user() { setpriv --reuid=nobody --regid=nogroup --clear-groups -- "$@"; }
else
  chmod -R a-w "$prefix"
  as_user() { "$@"; }
fi
run() { (cd / && as_user env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_DATA_HOME -u XDG_CACHE_HOME HOME="$home" "$@"); }

# The window program answers --help and --version on standard output without a display;
# an unknown option is a usage error (exit 2).
# --version names the word list read, with its version and date.
version=$(run "$prefix/bin/murmeli" --version)
[[ "$version" =~ ^murmeli\ [0-9]+\.[0-9]+$'\n'"word list: $prefix/share/murmeli/dic.txt (version "[0-9.]+", "[0-9-]+")"$ ]] ||
  fail "murmeli --version: $version"
run "$prefix/bin/murmeli" --help | grep -q '^Usage: murmeli' || fail "murmeli --help"
status=0
run "$prefix/bin/murmeli" --no-such-option 2>"$work/usage" >/dev/null || status=$?
[ "$status" -eq 2 ] && grep -q 'Usage: murmeli' "$work/usage" || fail "unknown option: exit $status"

out=$(echo 'дом и кот' | run "$prefix/bin/murmeli-cli" match --format csv)
grep -qx 'all,3,3,100,3,3,100' <<<"$out" || fail "installed murmeli-cli: $out"

# Where murmeli-cli reads its word list. Three small lists, each telling a different
# statistic: the user's copy, one beside a copied program, and the installed one.
cp1251() { printf "$1" | iconv -f UTF-8 -t CP1251; }
user_list=$home/.local/share/murmeli/dic.txt
copy=$work/copy
mkdir -p "$copy"
cp "$prefix/bin/murmeli-cli" "$copy/"
cp1251 'ДОМ\r\n' >"$work/user-list"
cp1251 'ДОМ\r\nИ\r\n' >"$copy/dic.txt"
chmod -R a+rX "$work/user-list" "$copy"
# case: layout | user copy | program folder writable | list read
cases=(
  "installed  | no  | no  | $prefix/share/murmeli/dic.txt"
  "installed  | yes | no  | $work/user-list"
  "beside     | no  | yes | $copy/dic.txt"
  "beside     | yes | yes | $copy/dic.txt"
  "beside     | no  | no  | $copy/dic.txt"
  "beside     | yes | no  | $work/user-list"
)
for row in "${cases[@]}"; do
  IFS='|' read -r layout usercopy writable expected <<<"$row"
  layout=${layout// /} usercopy=${usercopy// /} writable=${writable// /} expected=${expected# }
  expected=${expected% }
  rm -rf "$home/.local"
  if [ "$usercopy" = yes ]; then
    mkdir -p "$(dirname "$user_list")"
    cp "$work/user-list" "$user_list"
    [ "$(id -u)" -ne 0 ] || chown -R nobody "$home/.local"
  fi
  program=$prefix/bin/murmeli-cli
  if [ "$layout" = beside ]; then
    program=$copy/murmeli-cli
    if [ "$writable" = yes ]; then
      chmod a+w "$copy"
      [ "$(id -u)" -ne 0 ] || chown nobody "$copy"
    else
      chmod a-w "$copy"
      [ "$(id -u)" -ne 0 ] || chown root "$copy"
    fi
  fi
  got=$(echo 'дом и кот' | run "$program" match --format csv)
  want=$(echo 'дом и кот' | run "$program" match --format csv --dictionary "$expected")
  [ "$got" = "$want" ] || fail "$row: read another list ($got, not $want)"
done
# The copies read beside a program differ from each other, so the table tells them apart.
[ "$(cmp -s "$work/user-list" "$copy/dic.txt"; echo $?)" -ne 0 ] || fail "lists are equal"

# A removal from the installed list as a user who cannot write the prefix: one line in the
# user's removed.txt, no copy of the list, the shared list untouched; the word counts again
# once restored.
rm -rf "$home/.local"
shared_sum=$(sha256sum <"$prefix/share/murmeli/dic.txt")
run "$prefix/bin/murmeli-cli" wordlist --remove кот 2>"$work/told" ||
  fail "wordlist --remove: $(cat "$work/told")"
removed=$home/.local/share/murmeli/removed.txt
cp1251 'КОТ\r\n' | cmp -s - "$removed" || fail "removed.txt holds $(xxd "$removed" 2>&1)"
[ ! -e "$home/.local/share/murmeli/dic.txt" ] || fail "a removal copied the word list"
[ "$(sha256sum <"$prefix/share/murmeli/dic.txt")" = "$shared_sum" ] || fail "the list changed"
out=$(echo 'дом и кот' | run "$prefix/bin/murmeli-cli" match --format csv)
grep -qx 'all,3,2,67,3,2,67' <<<"$out" || fail "the removed word still counts: $out"
run "$prefix/bin/murmeli-cli" wordlist --removed 2>/dev/null | grep -qx 'КОТ' ||
  fail "wordlist --removed"
run "$prefix/bin/murmeli-cli" wordlist --restore кот 2>/dev/null || fail "wordlist --restore"
out=$(echo 'дом и кот' | run "$prefix/bin/murmeli-cli" match --format csv)
grep -qx 'all,3,3,100,3,3,100' <<<"$out" || fail "the restored word does not count: $out"

# speak finds the installed voices; only murmeli-cli uses eSpeak NG (GPL), never the window.
speech=$home/speech.wav
echo 'дом и кот' | run "$prefix/bin/murmeli-cli" speak -o "$speech" ||
  fail "installed murmeli-cli cannot speak"
[ "$(head -c 4 "$speech")" = RIFF ] || fail "speech.wav is no WAV file"
if ldd "$prefix/bin/murmeli" | grep espeak >/dev/null; then fail "murmeli links eSpeak NG"; fi
# The window program links no browser engine: its strip module brings it at the first search.
if ldd "$prefix/bin/murmeli" | grep -i webengine >/dev/null; then fail "murmeli links the engine"; fi
module_libs=$(ldd "$prefix/lib/murmeli/murmeli_strip.so")
grep -q WebEngine <<<"$module_libs" || fail "the strip module lacks the engine"
# murmeli-cli opens it only when speak runs: starting it does not load it.
if ldd "$prefix/bin/murmeli-cli" | grep espeak >/dev/null; then
  fail "murmeli-cli links eSpeak NG"
fi
# Nothing the programs did wrote into the prefix.
written=$(find "$prefix" -newer "$work/installed")
[ -z "$written" ] || fail "the programs wrote into the prefix: $written"
echo "installed and working in $prefix"
