#!/usr/bin/env python3
"""Checks the include arrows between the folders of src against the order in docs/folders.md.

An include that points up the order fails, and so do two folders that include each other; the headers
docs/folders.md lists under "Read from anywhere" are let through either way. Prints file:line: rule for
each include that breaks a rule and exits 1 if there is any.
"""
import argparse
import fnmatch
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
SOURCE_SUFFIXES = ('.h', '.hpp', '.cpp', '.cc')


def read_rules(folders_md):
    """The levels (top first, each a list of folders) and the patterns of headers read from anywhere."""
    with open(folders_md, encoding='utf-8') as f:
        text = f.read()
    order = re.search(r'^Includes point down.*?\n```\n(.*?)```', text, re.S | re.M)
    if not order:
        sys.exit(f'{folders_md}: no folder order (a fenced block after "Includes point down")')
    levels = []
    for line in order.group(1).splitlines():
        names = re.split(r'\s{2,}', line.strip(), maxsplit=1)[0]
        if names:
            levels.append(names.split())
    anywhere = re.search(r'^## Read from anywhere\n(.*?)(?=^## |\Z)', text, re.S | re.M)
    patterns = re.findall(r'^- `([^`]+)`', anywhere.group(1), re.M) if anywhere else []
    return levels, patterns


def includes(src):
    """(file relative to src, line number, included path relative to src) for every quoted include."""
    for root, _, files in os.walk(src):
        for name in sorted(files):
            if not name.endswith(SOURCE_SUFFIXES):
                continue
            path = os.path.join(root, name)
            with open(path, encoding='utf-8', errors='replace') as f:
                for number, line in enumerate(f, 1):
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    beside = os.path.normpath(os.path.join(root, m.group(1)))
                    target = beside if os.path.exists(beside) else os.path.join(src, m.group(1))
                    yield (os.path.relpath(path, src), number,
                           os.path.relpath(os.path.normpath(target), src))


def top(path):
    return path.split(os.sep)[0]


def check(src, folders_md):
    levels, patterns = read_rules(folders_md)
    level = {name: i for i, names in enumerate(levels) for name in names}
    problems = []
    across = {}  # (from folder, to folder) -> [(file, line, target)]
    for file, line, target in includes(src):
        here, there = top(file), top(target)
        if here == there or there.startswith('..') or not os.path.isdir(os.path.join(src, there)):
            continue
        if any(fnmatch.fnmatch(target, p) for p in patterns):
            continue
        for folder in (here, there):
            if folder not in level:
                problems.append((file, line, f'folder {folder}/ is not in the order of {folders_md}'))
        if here not in level or there not in level:
            continue
        if level[there] < level[here]:
            problems.append((file, line, f'points up: {here}/ is below {there}/, so it may not include {target}'))
        across.setdefault((here, there), []).append((file, line, target))
    for (here, there), uses in sorted(across.items()):
        if level[here] == level[there] and (there, here) in across:
            for file, line, target in uses:
                problems.append((file, line, f'{here}/ and {there}/ include each other: {target}'))
    return sorted(problems)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument('--root', default=os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                        help='the tree holding src/ and docs/folders.md')
    parser.add_argument('--src', help='the source tree (default: ROOT/src)')
    parser.add_argument('--folders', help='the page with the order (default: ROOT/docs/folders.md)')
    args = parser.parse_args()
    src = args.src or os.path.join(args.root, 'src')
    folders_md = args.folders or os.path.join(args.root, 'docs', 'folders.md')
    problems = check(src, folders_md)
    for file, line, rule in problems:
        print(f'{os.path.join(src, file)}:{line}: {rule}')
    if problems:
        print(f'{len(problems)} include(s) break the folder order of {folders_md}')
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main())
