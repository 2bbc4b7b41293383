#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs every Debian package that building, running and testing Murmeli needs.
# Idempotent: when everything is present it prints nothing and exits at once.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-base-dev-tools qt6-webengine-dev qt6-webengine-dev-tools
  libqt6opengl6-dev libgl-dev libxkbcommon-dev
  qt6-qpa-plugins
  fonts-dejavu-core fonts-dejavu-extra
  xvfb xauth imagemagick x11-utils
  clang-format
  clang libclang-rt-14-dev llvm-14
  hunspell-ru hunspell-tools
  desktop-file-utils
  libespeak-ng-dev espeak-ng-data espeak-ng
  libboost-math-dev
  qt6-svg-dev scdoc man-db appstream
  debhelper dpkg-dev lintian
  hyperfine
  qt6-tools-dev qt6-l10n-tools qt6-translations-l10n locales
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

# The Russian locale, which the tests of the tool's Russian messages run under.
HasRussianLocale() { locale -a 2>/dev/null | grep -qix 'ru_RU\.utf-\?8'; }
MakeRussianLocale() {
  if ! HasRussianLocale; then
    echo "Generating the ru_RU.UTF-8 locale"
    if ! grep -q '^ru_RU.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null; then
      echo 'ru_RU.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen >/dev/null
    fi
    $SUDO locale-gen >/dev/null
  fi
}

if [ ${#missing[@]} -eq 0 ]; then
  MakeRussianLocale
  exit 0
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
MakeRussianLocale
