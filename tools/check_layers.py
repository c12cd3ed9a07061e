#!/usr/bin/env python3
"""Checks that the sources keep to the build's layers.

1. The targets' links run one way: no target reaches itself through what it links.
2. A file may include a header of another folder only when its folder's target links (directly
   or through what it links) the target of that folder. The targets and their links come from the
   build: CMake writes them to layers.txt in the build tree.
3. Headers under src/ stay light: none includes the JSON library (the registry's header declares
   it through nlohmann/json_fwd.hpp), and only field codecs (headers named *Codec.h, which extend
   the registry) include the registry. A component header declares its Describe through
   platform/core/Describe.h.

Exits non-zero after naming every file and include that breaks a rule.
"""

import argparse
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.MULTILINE)
REGISTRY = "platform/core/Registry.h"
ADVICE = {
    "nlohmann/json.hpp": "include it in the .cpp that reads JSON (nlohmann/json_fwd.hpp declares "
                         "the types)",
    REGISTRY: 'declare Describe through "platform/core/Describe.h" and include the registry in '
              'the .cpp',
}
HEAVY_INCLUDES = set(ADVICE)
INCLUDE_ROOTS = ("src", "tests")


def read_layers(path):
    """Returns {folder: target} and {target: [linked targets]}."""
    folder_target, links = {}, {}
    with open(path) as f:
        for line in f:
            words = line.split()
            if len(words) < 2:
                continue
            target, folder = words[0], words[1]
            folder_target[folder] = target
            links[target] = words[2:]
    return folder_target, links


def reachable(target, links):
    seen, todo = set(), [target]
    while todo:
        t = todo.pop()
        if t in seen:
            continue
        seen.add(t)
        todo.extend(links.get(t, []))
    return seen


def check_cycles(links):
    problems = []
    for target in sorted(links):
        for linked in links[target]:
            if target in reachable(linked, links):
                problems.append(f"{target} links {linked}, which links {target} back: cut the cycle")
    return problems


def source_files(root, folder):
    directory = os.path.join(root, folder)
    if not os.path.isdir(directory):
        return []
    return sorted(os.path.join(folder, name) for name in os.listdir(directory)
                  if name.endswith((".h", ".cpp")))


def header_folder(root, include):
    """The folder (relative to the checkout) holding `include`, or None when it is not ours."""
    for base in INCLUDE_ROOTS:
        if os.path.isfile(os.path.join(root, base, include)):
            return os.path.dirname(os.path.join(base, include))
    return None


def includes_of(root, path):
    with open(os.path.join(root, path), encoding="utf-8") as f:
        return INCLUDE.findall(f.read())


def check_links(root, folder_target, links):
    problems = []
    for folder, target in sorted(folder_target.items()):
        allowed = reachable(target, links)
        for path in source_files(root, folder):
            for quote, include in includes_of(root, path):
                if quote != '"':
                    continue
                other = header_folder(root, include)
                if other is None or other == folder:
                    continue
                owner = folder_target.get(other)
                if owner is None:
                    problems.append(f'{path}: includes "{include}" from {other}/, which no build '
                                    f'target owns (add it to CMakeLists.txt)')
                elif owner not in allowed:
                    problems.append(f'{path}: includes "{include}", but {target} does not link '
                                    f'{owner} (the target of {other}/)')
    return problems


def check_light_headers(root):
    problems = []
    for base, _, names in os.walk(os.path.join(root, "src")):
        for name in sorted(names):
            path = os.path.relpath(os.path.join(base, name), root)
            if not name.endswith(".h"):
                continue
            for _, include in includes_of(root, path):
                codec_extends_registry = name.endswith("Codec.h") and include == REGISTRY
                if include in HEAVY_INCLUDES and not codec_extends_registry:
                    problems.append(f'{path}: a header includes "{include}"; {ADVICE[include]}')
    return problems


def check_unowned_folders(root, folder_target):
    problems = []
    for base, _, names in os.walk(os.path.join(root, "src")):
        folder = os.path.relpath(base, root)
        if folder not in folder_target and any(n.endswith((".h", ".cpp")) for n in names):
            problems.append(f"{folder}/: sources in a folder that no build target owns")
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--layers", required=True, help="layers.txt from the build tree")
    parser.add_argument("--root", default=os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                        help="the checkout (default: this script's)")
    args = parser.parse_args()
    folder_target, links = read_layers(args.layers)
    problems = (check_cycles(links) + check_unowned_folders(args.root, folder_target) +
                check_links(args.root, folder_target, links) + check_light_headers(args.root))
    for problem in problems:
        print(problem, file=sys.stderr)
    if problems:
        print(f"{len(problems)} layering problem(s)", file=sys.stderr)
        return 1
    print(f"layers hold: {len(folder_target)} folders checked")
    return 0


if __name__ == "__main__":
    sys.exit(main())
