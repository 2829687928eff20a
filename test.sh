#!/usr/bin/env bash
# Builds everything (installing what it needs) and runs the whole test suite headless.
set -euo pipefail
cd "$(dirname "$0")"
tools/setup.sh
cd build
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j 2
