#!/usr/bin/env python3
"""The layering check on small made-up trees: what it must flag and what it must let pass."""

import os
import subprocess
import sys
import tempfile
import textwrap
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools",
                     "check_layers.py")

# Two libraries and a test folder; `lib_b` links `lib_a`.
LAYERS = """\
lib_a src/a
lib_b src/b lib_a
test_b tests/b lib_b
"""
TABLE = """\
The links, each arrow one way:

```
lib_a                          nothing of ours
lib_b                          lib_a (a remark, lib_c)
```
"""


class CheckLayers(unittest.TestCase):
    def run_check(self, files, layers=LAYERS, extra=()):
        with tempfile.TemporaryDirectory() as root:
            for path, text in files.items():
                full = os.path.join(root, path)
                os.makedirs(os.path.dirname(full), exist_ok=True)
                with open(full, "w") as f:
                    f.write(textwrap.dedent(text))
            with open(os.path.join(root, "layers.txt"), "w") as f:
                f.write(layers)
            done = subprocess.run([sys.executable, CHECK, "--layers",
                                   os.path.join(root, "layers.txt"), "--root", root, *extra],
                                  capture_output=True, text=True)
            return done.returncode, done.stderr

    def tree(self, **changes):
        files = {"src/a/A.h": "", "src/b/B.h": '#include "a/A.h"\n',
                 "tests/b/BTest.cpp": '#include "b/B.h"\n', "README.md": TABLE}
        files.update(changes)
        return {path: text for path, text in files.items() if text is not None}

    def test_a_tree_that_keeps_to_its_layers_passes(self):
        code, errors = self.run_check(self.tree())
        self.assertEqual(code, 0, errors)

    def test_unused_links(self):
        cases = [
            ("a link that nothing includes", self.tree(**{"src/b/B.h": ""}),
             "lib_b links lib_a, but no file of src/b/ includes a header of src/a/"),
            ("a test that includes nothing of what it links", self.tree(**{"tests/b/BTest.cpp": ""}),
             "test_b links lib_b, but no file of tests/b/"),
        ]
        for name, files, expected in cases:
            with self.subTest(name):
                code, errors = self.run_check(files)
                self.assertEqual(code, 1, errors)
                self.assertIn(expected, errors)

    def test_links_used_in_other_ways_pass(self):
        cases = [
            # A fixture of another test folder, included by a relative path, uses the link.
            ("a borrowed fixture", LAYERS + "test_c tests/c lib_b\n",
             self.tree(**{"tests/c/CTest.cpp": '#include "../b/Fixture.h"\n',
                          "tests/b/Fixture.h": '#include "b/B.h"\n'}), ()),
            # A folder that is itself an include folder, reached with angle brackets.
            ("an include folder", LAYERS + "lib_c src/c lib_fonts\nlib_fonts src/c/ttf\n",
             self.tree(**{"src/c/C.cpp": "#include <Font.h>\n", "src/c/ttf/Font.h": ""}), ()),
            ("a bundle", LAYERS, self.tree(**{"src/b/B.h": ""}), ("--bundle", "lib_b")),
        ]
        for name, layers, files, extra in cases:
            with self.subTest(name):
                code, errors = self.run_check(files, layers, extra)
                self.assertNotIn("links lib", errors)
                self.assertNotIn("links lib_fonts", errors)

    def test_readme(self):
        cases = [
            ("a row that says the wrong links",
             TABLE.replace("lib_b                          lib_a",
                           "lib_b                          nothing"),
             "the table of links says lib_b links nothing of ours; the build links lib_a"),
            ("a missing row", TABLE.replace("lib_a                          nothing of ours\n", ""),
             "the table of links has no row for lib_a"),
            ("a path that is not there", TABLE + "See `src/b/Gone.h`.\n",
             "names `src/b/Gone.h`, which is not in the checkout"),
            ("an include path that is not there", TABLE + "See `b/Gone.h`.\n",
             "names `b/Gone.h`"),
        ]
        for name, readme, expected in cases:
            with self.subTest(name):
                code, errors = self.run_check(self.tree(**{"README.md": readme}))
                self.assertEqual(code, 1, errors)
                self.assertIn(expected, errors)

    def test_readme_paths_that_exist_in_other_forms_pass(self):
        readme = TABLE + "`src/b/B.h`, `b/B.h`, `src/b/*.h`, `src/b/B`, `tests/b/NAME`, `x/y`.\n"
        code, errors = self.run_check(self.tree(**{"README.md": readme}))
        self.assertEqual(code, 0, errors)


if __name__ == "__main__":
    unittest.main()
