#!/usr/bin/env bash
# Builds the libFuzzer targets (clang-14, AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each one: first its committed corpus as
# regression inputs, then SECONDS of fuzzing from a scratch copy of that
# corpus, so the committed one stays as it is. Fails on any crash and names the
# input that caused it.
# Usage: tests/fuzz/run.sh SECONDS
set -euo pipefail
seconds=${1:?usage: tests/fuzz/run.sh SECONDS}
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="$root/build-fuzz"

CC=clang-14 CXX=clang++-14 cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVINTRA_FUZZ=ON -DVINTRA_SDL=OFF -DVINTRA_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)"

failed=()
for target in "$build"/tests/fuzz/*_fuzz; do
    name="$(basename "$target")"
    corpus="$root/tests/fuzz/corpus/$name"
    work="$build/fuzz-runs/$name"
    rm -rf "$work"
    mkdir -p "$work/corpus" "$work/crashes"
    [ -d "$corpus" ] && cp -r "$corpus/." "$work/corpus/"
    echo "== $name: the committed corpus, then $seconds s of fuzzing"
    if ! "$target" -runs=0 -artifact_prefix="$work/crashes/" "$work/corpus" ||
       ! "$target" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$work/crashes/" \
           "$work/corpus"; then
        failed+=("$name")
        for crash in "$work"/crashes/*; do
            [ -e "$crash" ] && echo "$name failed on $crash"
        done
    fi
done
if ((${#failed[@]})); then
    echo "fuzzing failed: ${failed[*]}" >&2
    exit 1
fi
