#!/usr/bin/env python3
"""Fails when an include breaks the floor table.

The floors and their folders are read from the table between the
`layers:begin` and `layers:end` markers in docs/ARCHITECTURE.md, so the
document and the check cannot drift apart. Floors are numbers, sub-floors
decimals (0.1 sits below 0.2, which sits below 1); `base` is the lowest.

Three rules:
- an include never points to a higher floor;
- two different folders of one floor do not include each other, unless the
  list between `leave:begin` and `leave:end` has a line "`src/a` uses `src/b`";
- no circle of includes joins folders, each folder of src/ as deep as the
  `no-circles:` marker line says (`src/*/*`: src/api and src/api/protocol
  are two folders, a file deeper down counts to its folder two levels deep);
- inside the folders named on the `no-module-circles:` marker line (and
  their subfolders) no circle of includes joins modules, a module being a
  header with its sources (Foo.h, Foo.cpp).

usage: check_layers.py ROOT              check ROOT/src against ROOT/docs/ARCHITECTURE.md
       check_layers.py --self-test ROOT  prove the check catches each broken rule
"""
import os
import re
import sys
import tempfile

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
ROW = re.compile(r'^\|\s*(base|\d+(?:\.\d+)?)\s*\|\s*(.+?)\s*\|')
NO_CIRCLES = re.compile(r"no-circles:\s*src((?:/\*)+)\s*-->")
NO_MODULE_CIRCLES = re.compile(r"no-module-circles:(.*?)-->")
LEAVE = re.compile(r"`(src/[^`]+)`\s+uses\s+`(src/[^`]+)`")
SOURCE_ENDINGS = (".h", ".hpp", ".cpp", ".inl")


def read_table(arch_path):
    floors = {}
    leave = set()
    acyclic = []
    depth = 0
    section = None
    with open(arch_path, encoding="utf-8") as f:
        for line in f:
            m = NO_CIRCLES.search(line)
            if m:
                depth = m.group(1).count("*")
            m = NO_MODULE_CIRCLES.search(line)
            if m:
                acyclic += [a.rstrip("/") for a in re.findall(r"(src/[\w/]+)", m.group(1))]
            for name in ("layers", "leave"):
                if f"{name}:begin" in line:
                    section = name
                elif f"{name}:end" in line:
                    section = None
            if section == "layers":
                m = ROW.match(line)
                if m:
                    floor = -1.0 if m.group(1) == "base" else float(m.group(1))
                    for folder in re.findall(r"`(src/[^`]+)`", m.group(2)):
                        floors[folder.rstrip("/")] = floor
            elif section == "leave":
                for a, b in LEAVE.findall(line):
                    leave.add((a.rstrip("/"), b.rstrip("/")))
    if not floors:
        raise SystemExit(f"no layer table found in {arch_path}")
    if not depth:
        raise SystemExit(f"no `no-circles: src/*/*` marker found in {arch_path}")
    return floors, leave, acyclic, depth


def inside(rel_path, folders):
    return any(rel_path.startswith(f + "/") for f in folders)


def folder_of(rel_path, floors):
    """The longest table folder that holds rel_path (a path under ROOT)."""
    best = None
    for folder in floors:
        if rel_path == folder or rel_path.startswith(folder + "/"):
            if best is None or len(folder) > len(best):
                best = folder
    return best


def floor_name(value):
    return "base" if value < 0 else f"{value:g}"


def module_of(rel_path):
    return os.path.splitext(rel_path)[0]


def folder_at_depth(rel_path, depth):
    """src/a/b/c/File.h at depth 2 is src/a/b; src/a/File.h is src/a."""
    parts = rel_path.split("/")[:-1]
    return "/".join(parts[:depth + 1])


def find_cycles(edges):
    """Strongly connected groups of more than one module (Tarjan, iterative)."""
    index, low, on_stack, stack, groups = {}, {}, set(), [], []
    counter = [0]
    for start in sorted(edges):
        if start in index:
            continue
        work = [(start, iter(sorted(edges.get(start, ()))))]
        index[start] = low[start] = counter[0]
        counter[0] += 1
        stack.append(start)
        on_stack.add(start)
        while work:
            node, children = work[-1]
            advanced = False
            for child in children:
                if child not in index:
                    index[child] = low[child] = counter[0]
                    counter[0] += 1
                    stack.append(child)
                    on_stack.add(child)
                    work.append((child, iter(sorted(edges.get(child, ())))))
                    advanced = True
                    break
                if child in on_stack:
                    low[node] = min(low[node], index[child])
            if advanced:
                continue
            work.pop()
            if work:
                parent = work[-1][0]
                low[parent] = min(low[parent], low[node])
            if low[node] == index[node]:
                group = []
                while True:
                    top = stack.pop()
                    on_stack.discard(top)
                    group.append(top)
                    if top == node:
                        break
                if len(group) > 1:
                    groups.append(sorted(group))
    return groups


def check(root):
    floors, leave, acyclic, depth = read_table(os.path.join(root, "docs", "ARCHITECTURE.md"))
    problems = []
    module_edges = {}
    folder_edges = {}
    folder_witness = {}
    src = os.path.join(root, "src")
    for dirpath, _, files in os.walk(src):
        for name in sorted(files):
            if not name.endswith(SOURCE_ENDINGS):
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
                    target_path = local
                else:
                    target_path = "src/" + inc
                target = folder_of(target_path, floors)
                if target is None:
                    continue
                if floors[target] > floors[own]:
                    problems.append(
                        f"{rel}: includes \"{inc}\" of {target} (floor {floor_name(floors[target])}) "
                        f"from {own} (floor {floor_name(floors[own])})")
                elif floors[target] == floors[own] and target != own and (own, target) not in leave:
                    problems.append(
                        f"{rel}: includes \"{inc}\" of {target}, a folder of the same floor "
                        f"({floor_name(floors[own])}), without leave")
                if inside(rel, acyclic) and inside(target_path, acyclic):
                    a, b = module_of(rel), module_of(target_path)
                    if a != b:
                        module_edges.setdefault(a, set()).add(b)
                a, b = folder_at_depth(rel, depth), folder_at_depth(target_path, depth)
                if a != b:
                    folder_edges.setdefault(a, set()).add(b)
                    folder_witness.setdefault((a, b), f"{rel} includes \"{inc}\"")
    for group in find_cycles(folder_edges):
        links = [folder_witness[(a, b)] for a in group for b in group if (a, b) in folder_witness]
        problems.append("include circle between folders: " + " <-> ".join(group) +
                        "".join(f"\n    {w}" for w in links))
    for group in find_cycles(module_edges):
        problems.append("include circle between modules: " + " <-> ".join(group))
    return problems


def self_test():
    def write(tmp, rel, text):
        path = os.path.join(tmp, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write(text)

    table = ("<!-- layers:begin -->\n| floor | folder |\n|---|---|\n"
             "| 2 | `src/ui` |\n| 1 | `src/home`, `src/shop`, `src/social` |\n"
             "| 0.2 | `src/match` |\n| 0.1 | `src/data` |\n"
             "| base | `src/engine` |\n<!-- layers:end -->\n"
             "<!-- no-circles: src/*/* -->\n<!-- no-module-circles: src/match -->\n"
             "<!-- leave:begin -->\n- `src/shop` uses `src/social`\n<!-- leave:end -->\n")
    failures = []

    def case(what, files, expect_problem, expect_text=""):
        with tempfile.TemporaryDirectory() as tmp:
            write(tmp, "docs/ARCHITECTURE.md", table)
            base = {"src/ui/Button.h": '#include "engine/Node.h"\n',
                    "src/ui/grid/Grid.h": '#include "ui/Button.h"\n',
                    "src/ui/header/Header.h": '#include "ui/grid/Grid.h"\n',
                    "src/engine/Node.h": "#pragma once\n",
                    "src/home/Home.h": "#pragma once\n",
                    "src/social/Friend.h": "#pragma once\n",
                    "src/shop/Shop.h": '#include "social/Friend.h"\n',
                    "src/match/Game.h": '#include "data/Record.h"\n',
                    "src/data/Record.h": "#pragma once\n"}
            base.update(files)
            for rel, text in base.items():
                write(tmp, rel, text)
            got = check(tmp)
            if bool(got) != expect_problem:
                failures.append(f"{what}: {'nothing reported' if expect_problem else got}")
            elif expect_text and not any(expect_text in g for g in got):
                failures.append(f"{what}: no \"{expect_text}\" in {got}")

    case("a tree that keeps the rules", {}, False)
    case("an upward include", {"src/engine/Node.h": '#include "ui/Button.h"\n'}, True)
    case("an upward include between sub-floors", {"src/data/Record.h": '#include "match/Game.h"\n'}, True)
    case("a same-floor include without leave", {"src/home/Home.h": '#include "shop/Shop.h"\n'}, True)
    case("a same-floor include the other way than the leave",
         {"src/social/Friend.h": '#include "shop/Shop.h"\n'}, True)
    case("a circle between modules of the core",
         {"src/match/Player.h": '#include "match/Finder.h"\n',
          "src/match/Finder.h": "#pragma once\n",
          "src/match/Finder.cpp": '#include "match/Finder.h"\n#include "match/Player.h"\n'}, True)
    case("a circle between a folder and its subfolder",
         {"src/ui/Button.h": '#include "engine/Node.h"\n#include "ui/grid/Cell.h"\n',
          "src/ui/grid/Cell.h": "#pragma once\n"}, True,
         "include circle between folders: src/ui <-> src/ui/grid")
    case("a circle between two folders two levels deep, through a file deeper down",
         {"src/ui/grid/Cell.h": '#include "ui/header/bar/Bar.h"\n',
          "src/ui/header/bar/Bar.h": "#pragma once\n"}, True,
         "include circle between folders: src/ui/grid <-> src/ui/header")
    case("a circle of modules inside one folder two levels deep",
         {"src/ui/grid/Row.h": '#include "ui/grid/Column.h"\n',
          "src/ui/grid/Column.h": '#include "ui/grid/Row.h"\n'}, False)
    for f in failures:
        print("self-test:", f)
    if failures:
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
        print(f"{len(problems)} problem(s) with the floor table")
        return 1
    print("layering: ok")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
