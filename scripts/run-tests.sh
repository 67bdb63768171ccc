#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds a Debug build with AddressSanitizer
# (leak detection on) and UndefinedBehaviorSanitizer, and runs every test
# offscreen through ctest. Prints how long the build and the tests took.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
start=$SECONDS
# ccache keeps compiled objects between builds and clones, so a second
# run compiles only what changed.
source scripts/build-cache.sh
cmake -S . -B build/test -G Ninja -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_BUILD_TYPE=Debug -DORAVEL_SANITIZE=ON
cmake --build build/test
built=$SECONDS

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
# Leaks inside system libraries (not this code) are listed, one commented line each.
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
status=0
ctest --test-dir build/test --output-on-failure -j "$(nproc)" "$@" || status=$?
echo "build: $((built - start)) s, tests: $((SECONDS - built)) s"
exit $status
