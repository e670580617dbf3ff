#!/usr/bin/env python3
"""Checks every include of our C++ sources against the layer table.

The shared include path (the repository root) lets any target include any
header of ours, so the compiler alone would let a lower layer reach up. This
reads each `#include` of the folders the table names and prints every one
that the table does not allow, as file:line with the rule it breaks.

    check_layers.py [--root DIR] [--table FILE]

Exit status: 0 when every include is within the layers, 1 when some are not,
2 when the table itself cannot be read.
"""

import argparse
import pathlib
import re
import sys

SOURCE_SUFFIXES = {".h", ".hpp", ".c", ".cc", ".cpp"}
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]')


class TableError(Exception):
    pass


class Layer:
    """One row of the table: a folder (or a `/*` family of folders) and what it may include."""

    def __init__(self, pattern, uses, line):
        self.pattern = pattern
        self.uses = uses
        self.line = line

    @property
    def family(self):
        return self.pattern.endswith("/*")

    @property
    def folder(self):
        return self.pattern[:-2] if self.family else self.pattern


class Table:
    def __init__(self, path):
        self.path = path
        self.layers = {}
        self.toolkits = []  # (folder, [header prefixes])
        for number, text in enumerate(path.read_text().splitlines(), 1):
            words = text.split("#", 1)[0].split()
            if not words:
                continue
            if words[0] == "layer" and len(words) >= 2:
                if words[1] in self.layers:
                    raise TableError(f"{path}:{number}: layer {words[1]} is listed twice")
                self.layers[words[1]] = Layer(words[1], words[2:], number)
            elif words[0] == "toolkit" and len(words) >= 3:
                self.toolkits.append((words[1], words[2:]))
            else:
                raise TableError(
                    f"{path}:{number}: expected `layer <folder> [<folder> ...]` "
                    f"or `toolkit <folder> <header prefix> ...`"
                )
        self.reach = {pattern: self._reachable(pattern) for pattern in self.layers}

    def row_of(self, name):
        """The row that rules a folder named in a row: its own, or its family's."""
        if name in self.layers:
            return self.layers[name]
        found = self.layer_of(name + "/-")
        return found[1] if found and found[0] == name else None

    def _reachable(self, start):
        """Every folder or family a row may include, directly or through another row."""
        seen = set()
        pending = [(use, start) for use in self.layers[start].uses]
        while pending:
            name, user = pending.pop()
            if name in seen:
                continue
            row = self.row_of(name)
            if row is None:
                raise TableError(f"{self.path}:{self.layers[user].line}: {user} uses {name}, which has no layer row")
            if row.pattern == start:
                raise TableError(f"{self.path}:{self.layers[start].line}: {start} ends up including itself")
            seen.add(name)
            pending.extend((use, row.pattern) for use in row.uses)
        return seen

    def roots(self):
        """The top-level folders the table speaks about; only they are scanned."""
        return sorted({layer.folder.split("/")[0] for layer in self.layers.values()})

    def layer_of(self, path):
        """(name, row) for a repository-relative path: the longest folder that holds it."""
        best = None
        for layer in self.layers.values():
            folder = layer.folder + "/"
            if not path.startswith(folder):
                continue
            if layer.family:
                rest = path[len(folder) :].split("/")
                if len(rest) < 2:
                    continue
                name = folder + rest[0]
            else:
                name = layer.folder
            # The longest folder wins, and a row of its own beats its family's.
            rank = (len(name), not layer.family)
            if best is None or rank > best[2]:
                best = (name, layer, rank)
        return best[:2] if best else None

    def may_include(self, source, target):
        if source[0] == target[0]:
            return True
        reach = self.reach[source[1].pattern]
        return target[0] in reach or target[1].pattern in reach


def own_header(include, including, root, roots):
    """The repository-relative path an include names, or None for a header not of ours."""
    if include.split("/")[0] in roots:
        return include
    # A quoted include relative to the including file is ours when it exists;
    # any other name is a generated header in the build tree.
    beside = (root / including).parent / include
    if beside.is_file():
        try:
            return beside.resolve().relative_to(root.resolve()).as_posix()
        except ValueError:
            return None
    return None


def source_files(root, roots):
    for top in roots:
        for path in sorted((root / top).rglob("*")):
            name = path.name[:-3] if path.name.endswith(".in") else path.name
            if path.is_file() and pathlib.PurePath(name).suffix in SOURCE_SUFFIXES:
                yield path.relative_to(root).as_posix()


def check(root, table):
    """Every broken rule as one printable line, and the number of includes read."""
    roots = table.roots()
    faults = []
    includes = 0
    for path in source_files(root, roots):
        source = table.layer_of(path)
        if source is None:
            faults.append(f"{path}: belongs to no layer of {table.path.name}")
            continue
        lines = (root / path).read_text(errors="replace").splitlines()
        for number, text in enumerate(lines, 1):
            match = INCLUDE.match(text)
            if not match:
                continue
            includes += 1
            bracket, include = match.groups()
            if bracket == "<":
                for folder, prefixes in table.toolkits:
                    if any(include.startswith(prefix) for prefix in prefixes) and not (
                        path.startswith(folder + "/")
                    ):
                        faults.append(f"{path}:{number}: <{include}> is a toolkit header; only {folder} includes those")
            header = own_header(include, path, root, roots)
            if header is None:
                continue
            target = table.layer_of(header)
            if target is None:
                faults.append(f'{path}:{number}: "{include}" is in no layer of {table.path.name}')
            elif not table.may_include(source, target):
                if source[1].uses:
                    rule = f"may include {', '.join(source[1].uses)} and what those may include"
                else:
                    rule = "includes nothing of ours"
                faults.append(
                    f'{path}:{number}: {source[0]} may not include {target[0]} ("{include}"); '
                    f"layer {source[1].pattern} {rule}"
                )
    return faults, includes


def main():
    here = pathlib.Path(__file__).resolve().parent
    parser = argparse.ArgumentParser(description="Check our includes against the layer table.")
    parser.add_argument("--root", type=pathlib.Path, default=here.parent.parent, help="repository root")
    parser.add_argument("--table", type=pathlib.Path, default=here / "layers.txt", help="layer table")
    args = parser.parse_args()
    try:
        table = Table(args.table)
    except (OSError, TableError) as error:
        print(f"check_layers: {error}", file=sys.stderr)
        return 2
    faults, includes = check(args.root, table)
    for fault in faults:
        print(fault)
    if faults:
        print(f"check_layers: {len(faults)} include(s) break the layers in {args.table}")
        return 1
    print(f"check_layers: {includes} includes in {', '.join(table.roots())} keep to the layers")
    return 0


if __name__ == "__main__":
    sys.exit(main())
