#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds a Release build for /usr and makes
# the two Debian packages: oravel (the desktop app) and oravel-server.
# They land in build/package; the last lines say how to install them.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
source scripts/build-cache.sh
cmake -S . -B build/package -G Ninja -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX=/usr -DORAVEL_BUILD_TESTS=OFF -DORAVEL_BUILD_BENCHMARKS=OFF
cmake --build build/package
(cd build/package && cpack -G DEB)
echo
echo "Packages:"
ls -1 build/package/*.deb
echo "Install with: sudo apt install ./build/package/oravel_*.deb ./build/package/oravel-server_*.deb"
