#!/usr/bin/env python3
"""Compiles every source of a configured build once more, as the optimized builds do (-O2, NDEBUG, the
hardening's _FORTIFY_SOURCE=2 and stack protector, no sanitizers), for errors only: no code is made.

    scripts/check_optimized_flags.py BUILD_FOLDER [PATH_PART...]

With path parts, only the files whose paths hold one of them are checked.

The test builds see neither what the C library marks once it is fortified (a result that must be looked at,
say) nor what NDEBUG leaves unused, and they compile the benchmarks' sources only here (they build in release
mode): a warning there stops an optimized build, which no test run makes. The build folder's compile database
gives each file's command, and its generated sources (moc, resources) are reused; the precompiled headers are
made again with the same flags. Clang's warnings come from the parser, so checking syntax finds them all.
"""
import concurrent.futures
import json
import os
import shlex
import subprocess
import sys

# What the optimized builds add (CMakeLists.txt: the hardening; CMake's Release and RelWithDebInfo flags).
OPTIMIZED = ["-O2", "-DNDEBUG", "-fstack-protector-strong", "-U_FORTIFY_SOURCE", "-D_FORTIFY_SOURCE=2"]


def optimized(arguments, pch_moved):
    """The command's arguments less its sanitizers, debug information, optimization and output, with a
    precompiled header it reads or writes taken from `pch_moved`."""
    kept = []
    words = iter(arguments[1:])
    for word in words:
        if word.startswith(("-fsanitize", "-fno-sanitize", "-g", "-O")):
            continue
        if word == "-o":
            output = next(words)
            if output in pch_moved:
                kept += ["-o", pch_moved[output]]
            continue
        if word == "-Xclang":
            option = next(words)
            if option == "-include-pch":
                next(words)
                pch = next(words)
                kept += ["-Xclang", "-include-pch", "-Xclang", pch_moved[pch]]
            else:
                kept += ["-Xclang", option]
            continue
        kept.append(word)
    return [arguments[0]] + kept + OPTIMIZED


def run(entry, arguments):
    done = subprocess.run(arguments, cwd=entry["directory"], capture_output=True, text=True)
    return entry["file"], done.returncode, done.stdout + done.stderr


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    build = os.path.abspath(sys.argv[1])
    parts = sys.argv[2:]
    # Sources outside the default target (the benchmarks') have their moc output made here.
    targets = subprocess.run(["ninja", "-C", build, "-t", "targets", "all"], capture_output=True, text=True,
                             check=True).stdout
    autogen = sorted({line.split(":")[0] for line in targets.splitlines()
                      if line.split(":")[0].endswith("_autogen")})
    subprocess.run(["ninja", "-C", build] + autogen, check=True, stdout=subprocess.DEVNULL)

    with open(os.path.join(build, "compile_commands.json")) as database:
        entries = json.load(database)
    commands = [(entry, shlex.split(entry["command"])) for entry in entries]
    headers = [(entry, arguments) for entry, arguments in commands if "-emit-pch" in arguments]
    sources = [(entry, arguments) for entry, arguments in commands if "-emit-pch" not in arguments
               and (not parts or any(part in entry["file"] for part in parts))]
    pch_moved = {}
    for entry, arguments in headers:
        output = arguments[arguments.index("-o") + 1]
        path = os.path.join(build, "optimized-flags", os.path.relpath(os.path.join(entry["directory"], output),
                                                                      build))
        os.makedirs(os.path.dirname(path), exist_ok=True)
        pch_moved[output] = path
        pch_moved[os.path.join(entry["directory"], output)] = path

    failed = []
    jobs = os.cpu_count() or 2
    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        for stage, checked in ((headers, False), (sources, True)):
            runs = [pool.submit(run, entry, optimized(arguments, pch_moved) + (["-fsyntax-only"] if checked else []))
                    for entry, arguments in stage]
            for done in concurrent.futures.as_completed(runs):
                file, code, output = done.result()
                if code != 0:
                    failed.append(file)
                    print(output, end="")
            if failed:
                break
    if failed:
        print(f"check_optimized_flags: {len(failed)} files do not compile as the optimized builds compile them:")
        for file in sorted(failed):
            print("  " + file)
        sys.exit(1)
    print(f"check_optimized_flags: {len(sources)} files compile as the optimized builds compile them")


if __name__ == "__main__":
    main()
