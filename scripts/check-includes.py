#!/usr/bin/env python3
"""Layers point one way, at two levels, and no file reaches itself through its includes.

    scripts/check-includes.py [REPOSITORY]

Reads the #include lines of every source folder and fails, naming the file, the include and
what its folder may include, on one that points up or across:
  - between the top-level folders. Plug-in: plugin -> panel -> resources -> texture -> host
    (resources holds the panel page's ids and dialog table, and the generator that draws the
    banner from the texture's defaults). Host side: app -> standin -> host. The host side
    reaches the plug-in only through its exports, so neither half includes the other; both
    stand on host/. tests, bench and fuzz drive everything and may include anything.
  - between the rooms inside app/ and standin/, by the order below. A file at a half's top
    (app/main.cpp) may include every room of its half.
Then it fails on an include circle: no file may reach itself through its includes, and inside
app/ and standin/ no unit either, where a header and the sources that implement it are one
unit (x.h, x.cpp, and x_posix.cpp or x_windows.cpp when they have no header of their own).
"""
import os
import re
import sys

# What each top-level folder may include: itself and the folders below it.
FOLDERS = {
    "host": ["host"],
    "texture": ["texture", "host"],
    "resources": ["resources", "texture", "host"],
    "panel": ["panel", "resources", "texture", "host"],
    "plugin": ["plugin", "panel", "resources", "texture", "host"],
    "standin": ["standin", "host"],
    "app": ["app", "standin", "host"],
    # A plug-in outside this tree sees the host's headers alone; so does the example.
    "examples": ["examples", "host"],
}
UNCONSTRAINED = {"tests", "bench", "fuzz", "build", "node_modules", "docs", "scripts", "cmake"}

# The rooms of each half, each with the rooms of its half it may include besides itself.
ROOMS = {
    "app": {
        "commands": ["validate", "options", "editor", "drawing", "cli", "loading", "output"],
        "validate": ["loading", "output"],
        "options": ["cli", "loading", "output"],
        "editor": ["drawing", "cli", "loading", "output"],
        "drawing": [],
        "cli": ["loading", "output"],
        "loading": ["output"],
        "output": [],
    },
    "standin": {
        "scene": ["maps", "editor", "sample", "windowing", "objects", "images", "files", "base"],
        "maps": ["editor", "sample", "windowing", "objects", "images", "files", "base"],
        "editor": ["sample", "windowing", "objects", "images", "files", "base"],
        "sample": ["images", "files", "base"],
        "windowing": ["base"],
        "objects": ["files", "base"],
        "images": ["files", "base"],
        "files": ["base"],
        "base": [],
    },
}

INCLUDE = re.compile(r'^\s*#\s*include\s*["<]([^">]+)[">]')


def sources(root):
    for folder in sorted(os.listdir(root)):
        path = os.path.join(root, folder)
        if not os.path.isdir(path) or folder.startswith(".") or folder in UNCONSTRAINED:
            continue
        for dirpath, dirnames, filenames in os.walk(path):
            dirnames.sort()
            for name in sorted(filenames):
                if name.endswith((".h", ".cpp")):
                    yield os.path.relpath(os.path.join(dirpath, name), root).replace(os.sep, "/")


def includes(root, source):
    with open(os.path.join(root, source), encoding="utf-8") as f:
        for line in f:
            m = INCLUDE.match(line)
            if m and os.path.isfile(os.path.join(root, m.group(1))):
                yield m.group(1)


def room_of(path):
    """(half, room) of a path inside app/ or standin/; room None at the half's top."""
    parts = path.split("/")
    if parts[0] not in ROOMS:
        return None
    return parts[0], (parts[1] if len(parts) > 2 else None)


def unit_of(path, headers):
    if path.split("/")[0] not in ROOMS:
        return path
    stem = path.rsplit(".", 1)[0]
    if path.endswith(".cpp") and stem + ".h" not in headers:
        for suffix in ("_posix", "_windows", "_libpng", "_openexr", "_none"):
            if stem.endswith(suffix) and stem[: -len(suffix)] + ".h" in headers:
                return stem[: -len(suffix)]
    return stem


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
    problems = []
    all_sources = list(sources(root))
    headers = {s for s in all_sources if s.endswith(".h")}
    graph = {}
    for source in all_sources:
        folder = source.split("/")[0]
        if folder not in FOLDERS:
            problems.append(f"{folder}/ holds sources but has no place among the layers")
            continue
        unit = unit_of(source, headers)
        graph.setdefault(unit, set())
        for path in includes(root, source):
            target = path.split("/")[0]
            if target not in FOLDERS[folder]:
                allowed = "/, ".join(FOLDERS[folder])
                problems.append(f"{source} includes {path}: {folder}/ may include only {allowed}/")
                continue
            if target == folder and folder in ROOMS:
                _, room = room_of(source)
                _, to = room_of(path)
                if to is None and room is not None:
                    problems.append(f"{source} includes {path}: a room includes nothing from its half's top")
                elif room is not None and to != room and to not in ROOMS[folder][room]:
                    allowed = ", ".join(f"{folder}/{r}/" for r in [room] + ROOMS[folder][room])
                    problems.append(f"{source} includes {path}: {folder}/{room}/ may include only "
                                    f"{allowed} of {folder}/")
            other = unit_of(path, headers)
            if other != unit:
                graph[unit].add(other)
    problems += [f"include circle: {' -> '.join(c)}" for c in circles(graph)]
    for p in dict.fromkeys(problems):
        print(f"check-includes: {p}", file=sys.stderr)
    if problems:
        print("check-includes: an include points up or across, or goes round (see above)", file=sys.stderr)
        return 1
    print(f"check-includes: {len(all_sources)} files, {len(graph)} units, every include one way down")
    return 0


def circles(graph):
    """One circle through each strongly connected group of units (Tarjan's), as a path."""
    index, low, stack, on, found = {}, {}, [], set(), []

    def visit(v):
        index[v] = low[v] = len(index)
        stack.append(v)
        on.add(v)
        for w in sorted(graph.get(v, ())):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            group = []
            while True:
                w = stack.pop()
                on.discard(w)
                group.append(w)
                if w == v:
                    break
            if len(group) > 1:
                found.append(path_round(graph, set(group), min(group)))

    sys.setrecursionlimit(10000)
    for v in sorted(graph):
        if v not in index:
            visit(v)
    return found


def path_round(graph, group, start):
    # Breadth first from start back to start, inside the group.
    previous, queue = {start: None}, [start]
    for v in queue:
        for w in sorted(graph.get(v, ())):
            if w == start:
                path = [v]
                while previous[path[-1]] is not None:
                    path.append(previous[path[-1]])
                return list(reversed(path)) + [start]
            if w in group and w not in previous:
                previous[w] = v
                queue.append(w)
    return [start]


if __name__ == "__main__":
    sys.exit(main())
