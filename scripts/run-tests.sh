#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds a Debug build with AddressSanitizer
# and UndefinedBehaviorSanitizer, and runs every test offscreen through ctest.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DORAVEL_SANITIZE=ON
cmake --build build/test

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir build/test --output-on-failure -j "$(nproc)" "$@"
