#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the README's pictures (docs/*.png) from the real windows: builds the window test
# that renders them, then runs it on a virtual X display (offscreen when there is no
# xvfb-run) against the word list of the build. Run it again when the windows change.
#   bash scripts/screenshots.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"

cmake --build "$build" --target screens_test wordlist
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
