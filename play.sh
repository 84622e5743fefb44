#!/usr/bin/env bash
# Builds Vintra and starts it in a window; arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")"
tools/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$(nproc)" --target vintra
exec build/vintra "$@"
