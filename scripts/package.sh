#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian packages murmeli, murmeli-cli and murmeli-data into dist/ and checks
# them with lintian (no error, no warning). The build runs in a fresh copy of the sources,
# so that nothing of build/ is reused and nothing is written beside the project.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/murmeli"
tar --exclude=./.git --exclude=./build --exclude='./build-*' --exclude=./dist -cf - . |
  tar -xf - -C "$work/murmeli"

# The three packages only: no debug symbol packages (noddebs).
start=$(date +%s)
(cd "$work/murmeli" &&
  DEB_BUILD_OPTIONS="noddebs parallel=$(nproc) ${DEB_BUILD_OPTIONS:-}" dpkg-buildpackage -us -uc -b)
echo "package build: $(($(date +%s) - start)) s"

rm -rf dist
mkdir dist
mv "$work"/*.deb "$work"/*.changes "$work"/*.buildinfo dist/
ls -l dist/*.deb
lintian --fail-on error,warning --info dist/*.changes
echo "lintian: no error and no warning"
