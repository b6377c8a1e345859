#!/usr/bin/env python3
"""Start-up time and peak memory of the application against a bare Qt Widgets window.

Both run offscreen and quit after their first painted frame; the time is from just before the process is
started to that frame. The application starts with an empty app home, so its first frame is the login
screen. Prints the median of each, their ratio, and the median peak memory (maximum resident set size).
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def build(folder):
    subprocess.run([os.path.join(ROOT, "scripts", "configure"), os.path.abspath(folder), "-DCMAKE_BUILD_TYPE=Release"],
                   check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", folder, "--target", "orvo", "startup_bare_window"], check=True,
                   stdout=subprocess.DEVNULL)


def run_once(program):
    """Seconds to the first frame and peak memory in MiB of one run."""
    with tempfile.TemporaryDirectory() as home, tempfile.TemporaryDirectory() as keychain:
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen", QTWEBENGINE_DISABLE_SANDBOX="1",
                   TZ="Asia/Shanghai", ORVO_EXIT_AFTER_FIRST_FRAME="1", ORVO_HOME=home,
                   ORVO_KEYCHAIN_DIR=keychain)
        started = time.monotonic_ns()
        process = subprocess.Popen([program], env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                   text=True)
        output = process.stdout.read()
        _, status, usage = os.wait4(process.pid, 0)
        frame = [line.split()[1] for line in output.splitlines() if line.startswith("first-frame ")]
        if status != 0 or not frame:
            sys.exit(f"{program}: no first frame (exit status {status})")
        return (int(frame[0]) - started) / 1e9, usage.ru_maxrss / 1024


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runs", type=int, default=9)
    parser.add_argument("--build", default=os.path.join(ROOT, "build", "bench"),
                        help="release build folder (made and built when --no-build is not given)")
    parser.add_argument("--no-build", action="store_true")
    args = parser.parse_args()
    if not args.no_build:
        build(args.build)
    programs = {"bare window": os.path.join(args.build, "bench", "startup_bare_window"),
                "application": os.path.join(args.build, "orvo")}
    results = {name: [] for name in programs}
    for _ in range(args.runs):  # interleaved, so a busy moment of the machine hits both
        for name, program in programs.items():
            results[name].append(run_once(program))
    medians = {}
    for name, runs in results.items():
        medians[name] = (statistics.median(r[0] for r in runs), statistics.median(r[1] for r in runs))
        print(f"{name:12} first frame {medians[name][0] * 1000:7.1f} ms (median of {len(runs)}), "
              f"peak memory {medians[name][1]:6.1f} MiB")
    bare, app = medians["bare window"], medians["application"]
    print(f"ratio {app[0] / bare[0]:.2f}x, memory {app[1] - bare[1]:+.1f} MiB over the bare window")


if __name__ == "__main__":
    main()
