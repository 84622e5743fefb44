#!/usr/bin/env bash
# Installs the Debian packages of the groups named, when any is missing:
#   build  what building and playing the game need (play.sh)
#   test   the tests' tools as well (test.sh)
#   ci     what only CI runs: the packaging checks and the fuzzing toolchain (.ci/run)
# Not root and no usable sudo: prints the one command to run as root and exits 1.
set -euo pipefail

declare -A groups=(
    [build]="cmake g++ make libsdl2-dev nlohmann-json3-dev libstb-dev libpng-dev"
    [test]="libgtest-dev libbenchmark-dev xvfb xauth xdotool"
    [ci]="desktop-file-utils appstream dpkg-dev file clang-14 libclang-rt-14-dev"
)

packages=()
for group in "$@"; do
    if [ -z "${groups[$group]+set}" ]; then
        echo "tools/deps.sh: unknown group '$group' (build, test or ci)" >&2
        exit 2
    fi
    read -ra listed <<<"${groups[$group]}"
    packages+=("${listed[@]}")
done

if ! command -v dpkg-query >/dev/null; then
    echo "tools/deps.sh: not a Debian system; install these or their equivalents: ${packages[*]}" >&2
    exit 0
fi

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
((${#missing[@]})) || exit 0

as_root=()
if [ "$(id -u)" -ne 0 ]; then
    # sudo that works without asking, or that may ask at a terminal.
    if command -v sudo >/dev/null && { sudo -n true 2>/dev/null || { [ -t 0 ] && sudo -v; }; }; then
        as_root=(sudo)
    else
        echo "Vintra needs packages that are missing; as root run: apt-get install -y ${missing[*]}" >&2
        exit 1
    fi
fi
echo "Installing: ${missing[*]}"
"${as_root[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq "${missing[@]}" >/dev/null
