#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the core, its tests and the fuzz targets with AddressSanitizer and
# UndefinedBehaviorSanitizer (clang) into ./build-asan and runs the core tests there. Any
# sanitizer report ends the program that made it, and so fails the run.
#
#   sanitize.sh          build and run the core tests
#   sanitize.sh build    build only
set -euo pipefail
cd "$(dirname "$0")/.."

source scripts/sanitize-options.sh

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMURMELI_SANITIZE=ON \
  -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build build-asan -j "$(nproc)"
if [ "${1:-}" = "build" ]; then
  exit 0
fi
cd build-asan
ctest --output-on-failure -j "${CTEST_PARALLEL_LEVEL:-$(nproc)}"
