#!/usr/bin/env python3
"""How much a long headless run with restarts grows its resident memory.

Writes an input script that presses F5 (restart) every few hundred frames,
runs `vintra --headless` on it with a dump every --mark frames (the dump file's
lines tell how far the run has got), samples VmRSS from /proc while it runs,
and prints the resident size at each mark and the growth after the first
--settle frames.

    tools/rss_growth.py [--vintra build/vintra] [--frames 1000000]
                        [--restart-every 300] [--settle 200000]
"""
import argparse
import os
import subprocess
import sys
import tempfile
import time


def rss_kb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def lines_in(path):
    try:
        with open(path, "rb") as f:
            return sum(chunk.count(b"\n") for chunk in iter(lambda: f.read(1 << 20), b""))
    except FileNotFoundError:
        return 0


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--vintra", default="build/vintra")
    ap.add_argument("--frames", type=int, default=1000000)
    ap.add_argument("--restart-every", type=int, default=300)
    ap.add_argument("--settle", type=int, default=200000, help="frames before growth is counted")
    ap.add_argument("--mark", type=int, default=50000, help="frames between dumps (progress marks)")
    args = ap.parse_args()
    if args.settle % args.mark:
        sys.exit("--settle must be a multiple of --mark")

    with tempfile.TemporaryDirectory() as tmp:
        script = os.path.join(tmp, "restarts.txt")
        with open(script, "w") as f:
            for frame in range(args.restart_every, args.frames, args.restart_every):
                f.write(f"{frame} key_down vk_f5\n{frame + 1} key_up vk_f5\n")
        dump = os.path.join(tmp, "marks.jsonl")
        cmd = [args.vintra, "--headless", "--frames", str(args.frames), "--input", script,
               "--dump", dump, "--dump-every", str(args.mark)]
        start = time.monotonic()
        proc = subprocess.Popen(cmd)
        at_mark = {}  # mark number -> VmRSS in kB when it was first seen
        peak = last = 0
        while proc.poll() is None:
            try:
                rss = rss_kb(proc.pid)
            except OSError:
                break
            peak = max(peak, rss)
            last = rss or last
            marks = lines_in(dump)
            if marks and marks not in at_mark:
                at_mark[marks] = rss
            time.sleep(0.2)
        seconds = time.monotonic() - start
        if proc.returncode != 0:
            sys.exit(f"vintra exited with {proc.returncode}")

    for mark in sorted(at_mark):
        print(f"frame {mark * args.mark:>8}: VmRSS {at_mark[mark] / 1024:8.2f} MB")
    first = args.settle // args.mark
    if first not in at_mark:
        sys.exit(f"the run was not sampled at frame {args.settle}")
    print(f"{args.frames} frames, F5 every {args.restart_every}, {seconds:.1f} s; peak VmRSS {peak / 1024:.2f} MB,"
          f" last sample {last / 1024:.2f} MB")
    print(f"growth from frame {args.settle} to the end: {(last - at_mark[first]) / 1024:.3f} MB")


if __name__ == "__main__":
    main()
