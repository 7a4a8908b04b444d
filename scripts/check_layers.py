#!/usr/bin/env python3
"""Checks the include rules of src/ and exits 1 naming every breach.

1. Nothing in src/host/ includes from the layers above it.
2. No header of a backend library (SDL, OpenGL/EGL, Bullet, OpenAL) reaches code outside the host:
   no file outside src/host/ includes, directly or through project headers, a header that
   includes one.
3. The tools (tools/levels, tools/editor: the level tools and the level editor, layers above the
   game) follow rule 2 as well: their files reach no backend header, directly or through src/.
4. No include cycle between the folders of src/ (core, app, game, ui, ..., with host/ as one):
   the graph "folder A has a file that includes a file of folder B" has no cycle. The host's own
   modules are one layer: its scene, routines and tweens know each other by design.
"""
import os
import re
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
SRC = os.path.join(ROOT, "src")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)
BACKEND = re.compile(r"^(SDL|SDL2/|GL/|GLES\d?/|EGL/|KHR/|AL/|al\.h|alc\.h|efx\.h|bt[A-Z]|Bullet|LinearMath/)")


def project_files():
    for base, _, names in os.walk(SRC):
        for name in names:
            if name.endswith((".h", ".cpp")):
                path = os.path.join(base, name)
                yield os.path.relpath(path, SRC).replace(os.sep, "/")


def includes_of(rel, known):
    """Project includes (as paths under src/) and backend includes of one file."""
    with open(os.path.join(SRC, rel), encoding="utf-8", errors="replace") as f:
        text = f.read()
    project, backend = [], []
    for kind, target in INCLUDE.findall(text):
        if BACKEND.match(target):
            backend.append(target)
            continue
        if kind == '"':
            local = os.path.normpath(os.path.join(os.path.dirname(rel), target)).replace(os.sep, "/")
            if local in known:
                project.append(local)
            elif target in known:
                project.append(target)
    return project, backend


def main():
    files = sorted(project_files())
    known = set(files)
    graph, backend = {}, {}
    for rel in files:
        graph[rel], backend[rel] = includes_of(rel, known)
    problems = []

    for rel in files:
        if rel.startswith("host/"):
            for dep in graph[rel]:
                if not dep.startswith("host/"):
                    problems.append(f"src/{rel} (host) includes src/{dep} from a layer above")

    # Which backend header each project file reaches through its includes.
    reach = {}

    def reached(rel, stack=()):
        if rel in reach:
            return reach[rel]
        if rel in stack:
            return None
        found = (backend[rel][0], rel) if backend[rel] else None
        for dep in graph[rel]:
            if found:
                break
            sub = reached(dep, stack + (rel,))
            if sub:
                found = sub
        reach[rel] = found
        return found

    for rel in files:
        if rel.startswith("host/"):
            continue
        for dep in graph[rel]:
            hit = reached(dep)
            if hit:
                problems.append(f"src/{rel} reaches <{hit[0]}> through src/{dep} (included by src/{hit[1]})")

    # The tools: their own includes resolve next to them, the rest below src/.
    tools = os.path.join(ROOT, "tools")
    for base, _, names in os.walk(tools):
        for name in sorted(names):
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.join(base, name)
            shown = os.path.relpath(path, ROOT).replace(os.sep, "/")
            with open(path, encoding="utf-8", errors="replace") as f:
                text = f.read()
            for kind, target in INCLUDE.findall(text):
                if BACKEND.match(target):
                    problems.append(f"{shown} includes <{target}>")
                elif kind == '"' and target in known:
                    hit = reached(target)
                    if hit:
                        problems.append(f"{shown} reaches <{hit[0]}> through src/{target} (included by src/{hit[1]})")

    folders = {}
    def layer(rel):
        return rel.split("/", 1)[0] if "/" in rel else "."

    for rel in files:
        a = layer(rel)
        for dep in graph[rel]:
            b = layer(dep)
            if a != b:
                folders.setdefault(a, {}).setdefault(b, (rel, dep))
    state, cycles = {}, []

    def visit(node, path):
        state[node] = 1
        for nxt in sorted(folders.get(node, {})):
            if state.get(nxt) == 1:
                cyc = path[path.index(nxt):] + [nxt]
                cycles.append(cyc)
            elif nxt not in state:
                visit(nxt, path + [nxt])
        state[node] = 2

    for node in sorted(folders):
        if node not in state:
            visit(node, [node])
    for cyc in cycles:
        hops = []
        for a, b in zip(cyc, cyc[1:]):
            src, dst = folders[a][b]
            hops.append(f"src/{src} -> src/{dst}")
        problems.append("include cycle between folders " + " -> ".join(cyc) + ": " + "; ".join(hops))

    for p in problems:
        print(p)
    if problems:
        print(f"check_layers: {len(problems)} problem(s)")
        return 1
    print(f"check_layers: {len(files)} files, includes go one way")
    return 0


if __name__ == "__main__":
    sys.exit(main())
