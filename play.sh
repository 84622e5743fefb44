#!/usr/bin/env bash
# Builds Vintra (without its tests) and starts it in a window; arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")"
tools/deps.sh build
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DVINTRA_TESTS=OFF >/dev/null
cmake --build build -j"$(nproc)" --target vintra
exec build/vintra "$@"
