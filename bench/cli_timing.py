#!/usr/bin/env python3
"""Whole-process CPU time (user + system) and wall-clock time of traceforge-cli on a generated board: `info` reads the
file, `convert` reads and saves it (their difference is the save); beside `cat` of the same file
as the floor. Prints the median and the best of the runs.

usage: bench/cli_timing.py [N objects, default 100000] [BUILD_DIR, default build] [runs, default 15]
"""
import os
import statistics
import subprocess
import sys
import tempfile
import time


def run_ms(argv):
    """CPU and wall-clock milliseconds of one run."""
    start = time.perf_counter()
    pid = os.posix_spawn(argv[0], argv, os.environ,
                         file_actions=[(os.POSIX_SPAWN_OPEN, 1, os.devnull, os.O_WRONLY, 0)])
    _, status, usage = os.wait4(pid, 0)
    wall = (time.perf_counter() - start) * 1000.0
    if status != 0:
        sys.exit("failed: " + " ".join(argv))
    return (usage.ru_utime + usage.ru_stime) * 1000.0, wall


def main():
    n = int(sys.argv[1]) if len(sys.argv) > 1 else 100000
    build = sys.argv[2] if len(sys.argv) > 2 else "build"
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 15
    cli = os.path.join(build, "bin", "traceforge-cli")
    gen = os.path.join(build, "bin", "boardgen")
    for program in (cli, gen):
        if not os.access(program, os.X_OK):
            sys.exit(f"missing {program}: build the targets traceforge-cli and boardgen first")
    with tempfile.TemporaryDirectory() as work:
        board = os.path.join(work, "b.tfl")
        subprocess.run([gen, str(n), "1", board], check=True, stdout=subprocess.DEVNULL)
        jobs = {
            "cat": ["/bin/cat", board],
            "info": [cli, "info", board],
            "convert": [cli, "convert", board, os.path.join(work, "out.tfl")],
        }
        print(f"{n} objects, {os.path.getsize(board) / 1e6:.1f} MB, {runs} runs, ms")
        medians = {}
        for name, argv in jobs.items():
            run_ms(argv)  # warm the page cache and the dynamic loader
            runs_ms = [run_ms(argv) for _ in range(runs)]
            cpu = [c for c, _ in runs_ms]
            wall = [w for _, w in runs_ms]
            medians[name] = statistics.median(cpu)
            print(f"{name:8} CPU median {medians[name]:7.1f} best {min(cpu):7.1f}   "
                  f"wall median {statistics.median(wall):7.1f} best {min(wall):7.1f}")
        print(f"{'save':8} CPU median {medians['convert'] - medians['info']:7.1f} (convert - info)")


if __name__ == "__main__":
    main()
