#!/usr/bin/env bash
# Builds Vintra with its tests and runs them; arguments go to CMake's configure step.
set -euo pipefail
cd "$(dirname "$0")"
tools/deps.sh build test
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DVINTRA_TESTS=ON "$@" >/dev/null
cmake --build build -j"$(nproc)"
cd build && ctest --output-on-failure -j"$(nproc)" --timeout 600
