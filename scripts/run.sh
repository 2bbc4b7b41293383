#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets up, builds and starts Murmeli.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
# The browser strip's engine (Chromium) refuses to run as root with its sandbox on.
if [ "$(id -u)" -eq 0 ]; then export QTWEBENGINE_DISABLE_SANDBOX=1; fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: starting Murmeli on a virtual X display (xvfb-run)." >&2
  exec xvfb-run -a ./build/murmeli
fi
exec ./build/murmeli
