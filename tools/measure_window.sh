#!/usr/bin/env bash
# What the game in a window costs in play: CPU over all its threads (as a share
# of one core) and resident memory, on a virtual X display with no GPU.
#
#   tools/measure_window.sh [SECONDS] [VINTRA]
#
# Starts Xvfb, runs the game (build/vintra by default), waits until the floor
# is generated and the caption shows play at the room speed, then samples the
# process for SECONDS (default 10). The highest steps per second the caption
# showed on the way is printed too (it counts the last whole second). SDL_RENDER_DRIVER and the
# like pass through, e.g. SDL_RENDER_DRIVER=software tools/measure_window.sh.
set -euo pipefail
seconds=${1:-10}
vintra=${2:-build/vintra}
for tool in Xvfb xdotool; do
    command -v "$tool" >/dev/null || { echo "measure_window: $tool is needed" >&2; exit 2; }
done

display=""
for n in $(seq 90 140); do
    if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=":$n"; break; fi
done
[ -n "$display" ] || { echo "measure_window: no free display number" >&2; exit 2; }

Xvfb "$display" -screen 0 1600x900x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
game=""
cleanup() {
    if [ -n "$game" ]; then kill "$game" 2>/dev/null || true; fi
    kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT
export DISPLAY=$display
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done

"$vintra" >/dev/null 2>&1 &
game=$!

# The caption ends in "fps / fps_real"; play is when fps has come down to the room speed.
peak=0
playing=0
for _ in $(seq 600); do
    kill -0 "$game" 2>/dev/null || { echo "measure_window: the game ended early" >&2; exit 1; }
    caption=$(xdotool search --name VINTRA getwindowname 2>/dev/null | head -n 1 || true)
    if [[ $caption =~ ([0-9]+)\ /\ [0-9]+ ]]; then
        fps=${BASH_REMATCH[1]}
        ((fps > peak)) && peak=$fps
        if ((peak > 100 && fps <= 61)); then
            playing=$((playing + 1))
            ((playing >= 3)) && break
        fi
    fi
    sleep 0.1
done
((playing >= 3)) || { echo "measure_window: the floor was not generated in time" >&2; exit 1; }

ticks=$(getconf CLK_TCK)
cpu_ticks() { awk '{print $14 + $15}' "/proc/$game/stat"; }
t0=$(cpu_ticks)
start=$(date +%s.%N)
rss_max=0
for _ in $(seq "$((seconds * 4))"); do
    sleep 0.25
    rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$game/status")
    ((rss > rss_max)) && rss_max=$rss
done
t1=$(cpu_ticks)
end=$(date +%s.%N)
threads=$(awk '/^Threads:/ {print $2}' "/proc/$game/status")

awk -v t="$((t1 - t0))" -v hz="$ticks" -v s0="$start" -v s1="$end" -v rss="$rss_max" \
    -v threads="$threads" -v peak="$peak" 'BEGIN {
    printf "cpu %.1f%% of one core over %d threads, resident %.1f MiB at most, caption peak %d steps/s\n",
           100 * t / hz / (s1 - s0), threads, rss / 1024, peak }'
