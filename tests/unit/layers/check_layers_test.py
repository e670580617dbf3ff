#!/usr/bin/env python3
"""The layer check on small fixture trees: each case writes a tree and a
table to a temporary folder, runs tools/check_layers/check_layers.py on it,
and compares the exit status and every line it prints."""

import pathlib
import subprocess
import sys
import tempfile
import unittest

CHECKER = pathlib.Path(__file__).resolve().parents[3] / "tools" / "check_layers" / "check_layers.py"

# A program over two services and a toolkit backend, all over a core.
TABLE = """
# A comment, and a blank line, are skipped.

layer app      lib/* ui
layer lib/*    core
layer lib/two  lib/one
layer ui       core
layer core
toolkit ui gtk/
"""

# Every include here keeps to TABLE.
CLEAN = {
    "app/main.cpp": '#include "lib/one/one.h"\n#include "ui/window.h"\n#include "generated_pages.h"\n',
    "lib/one/one.h": '#include "core/result.h"\n#include <string>\n',
    "lib/one/one.cpp": '#include "one.h"\n',
    "lib/two/two.h": '#include "lib/one/one.h"\n',
    "ui/window.h": "#include <gtk/gtk.h>\n#include <glib.h>\n",
    "ui/settings.h.in": '#include "core/result.h"\n',
    "core/result.h": "#include <variant>\n",
    "core/notes.txt": '#include "app/main.h" is not C++ and is not read.\n',
}


def tree(**changes):
    files = dict(CLEAN)
    files.update(changes)
    return files


CASES = [
    ("a clean tree passes", CLEAN, 0, []),
    (
        "a lower layer including a higher one",
        tree(**{"core/result.h": '#include <variant>\n#include "app/main.h"\n'}),
        1,
        ['core/result.h:2: core may not include app ("app/main.h"); layer core includes nothing of ours'],
    ),
    (
        "a service including another the table does not pair it with",
        tree(**{"lib/one/one.cpp": '#include "one.h"\n#include "lib/two/two.h"\n'}),
        1,
        [
            'lib/one/one.cpp:2: lib/one may not include lib/two ("lib/two/two.h"); '
            "layer lib/* may include core and what those may include"
        ],
    ),
    (
        "a relative include is checked by where it leads",
        tree(**{"core/result.h": '#include "../ui/window.h"\n'}),
        1,
        ['core/result.h:1: core may not include ui ("../ui/window.h"); layer core includes nothing of ours'],
    ),
    (
        "a toolkit header outside its folder",
        tree(**{"lib/one/one.h": "#  include <gtk/gtk.h>\n"}),
        1,
        ["lib/one/one.h:1: <gtk/gtk.h> is a toolkit header; only ui includes those"],
    ),
    (
        "a source file outside every layer",
        tree(**{"lib/loose.cpp": '#include "core/result.h"\n'}),
        1,
        ["lib/loose.cpp: belongs to no layer of layers.txt"],
    ),
]


def run_checker(files, table=TABLE):
    with tempfile.TemporaryDirectory() as folder:
        root = pathlib.Path(folder)
        for name, text in files.items():
            (root / name).parent.mkdir(parents=True, exist_ok=True)
            (root / name).write_text(text)
        (root / "layers.txt").write_text(table)
        done = subprocess.run(
            [sys.executable, str(CHECKER), "--root", str(root), "--table", str(root / "layers.txt")],
            capture_output=True,
            text=True,
        )
        return done.returncode, done.stdout.splitlines(), done.stderr


class CheckLayersTest(unittest.TestCase):
    def test_trees(self):
        for name, files, status, faults in CASES:
            with self.subTest(name):
                code, lines, _ = run_checker(files)
                self.assertEqual(code, status, lines)
                self.assertEqual(lines[:-1], faults)
                summary = "include(s) break the layers" if faults else "keep to the layers"
                self.assertIn(summary, lines[-1])

    def test_table_that_cannot_be_read(self):
        cases = [
            ("layer app lib\n", "app uses lib, which has no layer row"),
            ("layer a b\nlayer b a\n", "ends up including itself"),
            ("layer a\nlayer a\n", "layer a is listed twice"),
            ("allow a b\n", "expected `layer <folder>"),
        ]
        for table, message in cases:
            with self.subTest(table):
                code, lines, error = run_checker(CLEAN, table)
                self.assertEqual(code, 2)
                self.assertEqual(lines, [])
                self.assertIn(message, error)


if __name__ == "__main__":
    unittest.main()
