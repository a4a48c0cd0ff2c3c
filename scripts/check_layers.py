#!/usr/bin/env python3
"""Fails when a source file includes a header of a higher floor.

The floors and their folders are read from the table between the
`layers:begin` and `layers:end` markers in docs/ARCHITECTURE.md, so the
document and the check cannot drift apart.

usage: check_layers.py ROOT            check ROOT/src against ROOT/docs/ARCHITECTURE.md
       check_layers.py --self-test ROOT  prove the check catches an upward include
"""
import os
import re
import sys
import tempfile

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
ROW = re.compile(r'^\|\s*(base|\d+)\s*\|\s*(.+?)\s*\|')


def read_table(arch_path):
    floors = {}
    inside = False
    with open(arch_path, encoding="utf-8") as f:
        for line in f:
            if "layers:begin" in line:
                inside = True
                continue
            if "layers:end" in line:
                break
            if not inside:
                continue
            m = ROW.match(line)
            if not m:
                continue
            floor = -1 if m.group(1) == "base" else int(m.group(1))
            for folder in re.findall(r"`(src/[^`]+)`", m.group(2)):
                floors[folder.rstrip("/")] = floor
    if not floors:
        raise SystemExit(f"no layer table found in {arch_path}")
    return floors


def folder_of(rel_path, floors):
    """The longest table folder that holds rel_path (a path under ROOT)."""
    best = None
    for folder in floors:
        if rel_path == folder or rel_path.startswith(folder + "/"):
            if best is None or len(folder) > len(best):
                best = folder
    return best


def check(root):
    floors = read_table(os.path.join(root, "docs", "ARCHITECTURE.md"))
    problems = []
    src = os.path.join(root, "src")
    for dirpath, _, files in os.walk(src):
        for name in sorted(files):
            if not name.endswith((".h", ".hpp", ".cpp", ".inl")):
                continue
            path = os.path.join(dirpath, name)
            rel = os.path.relpath(path, root).replace(os.sep, "/")
            own = folder_of(rel, floors)
            if own is None:
                problems.append(f"{rel}: folder missing from the layer table")
                continue
            with open(path, encoding="utf-8", errors="replace") as f:
                text = f.read()
            for inc in INCLUDE.findall(text):
                local = os.path.normpath(os.path.join(os.path.dirname(rel), inc)).replace(os.sep, "/")
                if os.path.exists(os.path.join(root, local)):
                    target = folder_of(local, floors)
                else:
                    target = folder_of("src/" + inc, floors)
                if target is None:
                    continue
                if floors[target] > floors[own]:
                    problems.append(
                        f"{rel}: includes \"{inc}\" of {target} (floor {floors[target]}) "
                        f"from {own} (floor {floors[own]})")
    return problems


def self_test():
    with tempfile.TemporaryDirectory() as tmp:
        os.makedirs(os.path.join(tmp, "docs"))
        os.makedirs(os.path.join(tmp, "src", "engine"))
        os.makedirs(os.path.join(tmp, "src", "ui"))
        with open(os.path.join(tmp, "docs", "ARCHITECTURE.md"), "w") as f:
            f.write("<!-- layers:begin -->\n| floor | folder |\n|---|---|\n"
                    "| 2 | `src/ui` |\n| base | `src/engine` |\n<!-- layers:end -->\n")
        with open(os.path.join(tmp, "src", "ui", "Button.h"), "w") as f:
            f.write('#include "engine/Node.h"\n')
        with open(os.path.join(tmp, "src", "engine", "Node.h"), "w") as f:
            f.write('#pragma once\n')
        if check(tmp):
            print("self-test: a downward include was reported")
            return 1
        with open(os.path.join(tmp, "src", "engine", "Node.h"), "a") as f:
            f.write('#include "ui/Button.h"\n')
        if not check(tmp):
            print("self-test: an upward include was not reported")
            return 1
    print("self-test: ok")
    return 0


def main(argv):
    if len(argv) == 3 and argv[1] == "--self-test":
        return self_test()
    if len(argv) != 2:
        print(__doc__)
        return 2
    problems = check(argv[1])
    for p in problems:
        print(p)
    if problems:
        print(f"{len(problems)} include(s) point up a floor")
        return 1
    print("layering: ok")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
