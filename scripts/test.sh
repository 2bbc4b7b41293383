#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets up, builds and runs every test (core, windows, format check, benchmark smoke runs),
# then the core tests again under AddressSanitizer and UndefinedBehaviorSanitizer, and
# each fuzz target for 30 seconds. CTEST_PARALLEL_LEVEL sets how many tests run at once (the
# machine's cores unless it is set).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
(cd build && ctest --output-on-failure -j "${CTEST_PARALLEL_LEVEL:-$(nproc)}")
bash scripts/sanitize.sh
bash scripts/fuzz.sh short
