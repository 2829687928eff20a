#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer into
# build-sanitize/ and runs the whole test suite under them (headless). Any
# report fails the run. Leaks inside the system's own libraries (fonts,
# D-Bus, the speech library) are listed in tools/lsan-suppressions.txt.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh >/dev/null
cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTRAINER_SANITIZE=ON >/dev/null
cmake --build build-sanitize -j "${JOBS:-2}"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:halt_on_error=1:detect_odr_violation=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$PWD/tools/lsan-suppressions.txt:print_suppressions=0"
cd build-sanitize
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "${JOBS:-2}"
