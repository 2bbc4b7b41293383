#!/usr/bin/env bash
# Installs the build into a temporary prefix, as "cmake --install build --prefix ~/.local"
# does, and checks that both programs, the word list beside them, the menu entry and the
# icon are there, and that the installed murmeli-cli finds its word list and speaks.
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null

fail() { echo "FAIL: $*" >&2; exit 1; }
for file in bin/murmeli bin/murmeli-cli bin/dic.txt share/applications/murmeli.desktop \
  share/icons/hicolor/scalable/apps/murmeli.svg lib/murmeli/murmeli_strip.so \
  share/doc/murmeli/about.html; do
  [ -f "$prefix/$file" ] || fail "$file is not installed"
done
[ -x "$prefix/bin/murmeli" ] && [ -x "$prefix/bin/murmeli-cli" ] || fail "programs not executable"

entry=$prefix/share/applications/murmeli.desktop
grep -qx "Exec=\"$prefix/bin/murmeli\"" "$entry" || fail "Exec does not name the installed program"
grep -qx 'Icon=murmeli' "$entry" || fail "no icon"
grep -qx 'Name=Мурли' "$entry" || fail "no Russian name"
grep -q '^Categories=.*Education;' "$entry" || fail "not in Education"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$entry"
fi
grep -q '<svg' "$prefix/share/icons/hicolor/scalable/apps/murmeli.svg" || fail "icon is no SVG"

out=$(cd / && echo 'дом и кот' | "$prefix/bin/murmeli-cli" match --format csv)
grep -qx 'all,3,3,100,3,3,100' <<<"$out" || fail "installed murmeli-cli: $out"
# speak finds the installed voices; only murmeli-cli uses eSpeak NG (GPL), never the window.
(cd / && echo 'дом и кот' | "$prefix/bin/murmeli-cli" speak -o "$prefix/speech.wav") ||
  fail "installed murmeli-cli cannot speak"
[ "$(head -c 4 "$prefix/speech.wav")" = RIFF ] || fail "speech.wav is no WAV file"
if ldd "$prefix/bin/murmeli" | grep espeak >/dev/null; then fail "murmeli links eSpeak NG"; fi
# The window program links no browser engine: its strip module brings it at the first search.
if ldd "$prefix/bin/murmeli" | grep -i webengine >/dev/null; then fail "murmeli links the engine"; fi
module_libs=$(ldd "$prefix/lib/murmeli/murmeli_strip.so")
grep -q WebEngine <<<"$module_libs" || fail "the strip module lacks the engine"
# murmeli-cli opens it only when speak runs: starting it does not load it.
if ldd "$prefix/bin/murmeli-cli" | grep espeak >/dev/null; then
  fail "murmeli-cli links eSpeak NG"
fi
echo "installed and working in $prefix"
