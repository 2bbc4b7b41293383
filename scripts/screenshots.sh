#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the README's pictures (docs/*.png) from the real windows: sets up the machine
# (Debian packages) and configures the build folder when it has not been, builds the window
# test that renders them and the word list, then runs it on a virtual X display (offscreen
# when there is no xvfb-run) against the word list of the build. Works in a fresh clone;
# run it again when the windows change.
#   bash scripts/screenshots.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"

bash scripts/setup.sh
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$build" -j "$(nproc)" --target screens_test wordlist
export MURMELI_SCREENS="$PWD/docs"
export MURMELI_PROGRAM_FOLDER="$PWD/$build"
export QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu
if [ "$(id -u)" -eq 0 ]; then
  export QTWEBENGINE_DISABLE_SANDBOX=1
fi
if command -v xvfb-run > /dev/null; then
  xvfb-run -a -s "-screen 0 1280x800x24" "$build/tests/screens_test"
else
  QT_QPA_PLATFORM=offscreen "$build/tests/screens_test"
fi
echo "Pictures written to docs/:"
ls docs/*.png
