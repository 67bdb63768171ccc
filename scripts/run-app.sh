#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds a Release build and starts the app
# on its embedded backend.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
# ccache keeps compiled objects between builds and clones, so a second
# run compiles only what changed.
source scripts/build-cache.sh
cmake -S . -B build/release -G Ninja -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_BUILD_TYPE=Release \
  -DORAVEL_BUILD_TESTS=OFF -DORAVEL_BUILD_BENCHMARKS=OFF
cmake --build build/release --target oravel
exec build/release/runner/oravel "$@"
