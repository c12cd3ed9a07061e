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
4. Every link is used: a target links another only when some file of its folder includes a header
   of that target's folder (through headers it borrows from folders of no library it links, such
   as a fixture of another test folder). A bundle (--bundle), whose links are what it hands on,
   is exempt.
5. README.md's table of links says what the build links, and every source path it names exists.

Exits non-zero after naming every file and include that breaks a rule.
"""

import argparse
import glob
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


def resolve_include(root, including, quote, include, link_folders):
    """The file (relative to the checkout) that `include` in `including` names, or None."""
    bases = [os.path.dirname(including)] + list(INCLUDE_ROOTS) if quote == '"' else []
    for base in bases + list(link_folders):
        path = os.path.normpath(os.path.join(base, include))
        if os.path.isfile(os.path.join(root, path)):
            return path
    return None


def folders_reached(root, folder, own_files, link_folders, library_folders):
    """The folders whose headers the files of `folder` include, following the headers that they
    borrow from folders which no library owns (another test folder's fixture)."""
    reached, seen, todo = set(), set(), list(own_files)
    while todo:
        path = todo.pop()
        if path in seen:
            continue
        seen.add(path)
        for quote, include in includes_of(root, path):
            header = resolve_include(root, path, quote, include, link_folders)
            if header is None:
                continue
            other = os.path.dirname(header)
            if other == folder:
                continue
            reached.add(other)
            if other not in library_folders:
                todo.append(header)
    return reached


def check_unused_links(root, folder_target, links, bundles):
    problems = []
    target_folder = {target: folder for folder, target in folder_target.items()}
    # Folders of the libraries: test programs' folders are not, and lend their headers.
    library_folders = {folder for folder, target in folder_target.items()
                       if not target.startswith("test_") or target == "test_support"}
    for folder, target in sorted(folder_target.items()):
        if target in bundles:
            continue
        ours = [linked for linked in links[target] if linked in target_folder]
        link_folders = [target_folder[linked] for linked in ours]
        reached = folders_reached(root, folder, source_files(root, folder), link_folders,
                                  library_folders)
        for linked in ours:
            if target_folder[linked] not in reached:
                problems.append(f"{target} links {linked}, but no file of {folder}/ includes a "
                                f"header of {target_folder[linked]}/: drop the link")
    return problems


README_TABLE = re.compile(r"The links, each arrow\s+one way:\s*```\n(.*?)```", re.S)


TARGET_NAME = re.compile(r"_?[a-z0-9]+(?:_[a-z0-9]+)+|_[a-z0-9]+")


def expand_names(cell):
    """"platform_core, _audio" names platform_core and platform_audio; words that are not
    target names (SQLite, "nothing of ours") name none."""
    names, prefix = [], ""
    for word in (w.strip() for w in re.split(r"[,;]", cell)):
        if not TARGET_NAME.fullmatch(word):
            continue
        if word.startswith("_"):
            word = prefix + word
        else:
            prefix = word.split("_")[0]
        names.append(word)
    return names


def readme_table(text):
    """{target: set of linked targets} from README's table: a row is the targets, then after two
    spaces what they link, remarks in parentheses; a line that starts "  _" goes on with the
    targets, a more indented one with what they link."""
    match = README_TABLE.search(text)
    if match is None:
        return None
    rows = []
    for line in match.group(1).splitlines():
        if not line.strip():
            continue
        if not line.startswith(" "):
            left, _, right = line.partition("  ")
            rows.append([left, right])
        elif line.startswith("  _"):
            left, _, right = line.strip().partition("  ")
            rows[-1][0] += " " + left
            rows[-1][1] += " " + right
        else:
            rows[-1][1] += " " + line.strip()
    table = {}
    for left, right in rows:
        linked = set(expand_names(re.sub(r"\([^)]*\)", "", right)))
        for target in expand_names(left):
            table[target] = linked
    return table


def check_readme(root, folder_target, links):
    path = os.path.join(root, "README.md")
    if not os.path.isfile(path):
        return []
    with open(path, encoding="utf-8") as f:
        text = f.read()
    problems = []
    table = readme_table(text)
    if table is None:
        problems.append("README.md: the table of links (after \"The links, each arrow one way:\") "
                        "is missing")
        table = {}
    for folder, target in sorted(folder_target.items()):
        if not folder.startswith("src/"):
            continue
        ours = {linked for linked in links[target] if linked in links}
        if target not in table:
            problems.append(f"README.md: the table of links has no row for {target}")
        elif table[target] != ours:
            problems.append(f"README.md: the table of links says {target} links "
                            f"{', '.join(sorted(table[target])) or 'nothing of ours'}; the build "
                            f"links {', '.join(sorted(ours)) or 'nothing of ours'}")
    for target in sorted(set(table) - set(links)):
        problems.append(f"README.md: the table of links names {target}, which the build has not")
    for name in sorted(set(re.findall(r"`([^`\s]+)`", text))):
        if missing_source_path(root, name):
            problems.append(f"README.md: names `{name}`, which is not in the checkout")
    return problems


SOURCE_FOLDERS = ("src/", "tests/", "tools/", "bench/", "data/", "docs/", "cmake/", ".ci/")


def missing_source_path(root, name):
    """True when `name` reads as a path of the checkout (or an include path below src/) that
    matches nothing. Capitals-only parts (NAME) stand for any name; a path without an extension
    may name a file pair (src/app/GameKeys)."""
    if "/" not in name or "://" in name or name.startswith(("/", "~", "build")):
        return False
    if os.path.exists(os.path.join(root, name)):
        return False
    if not name.startswith(SOURCE_FOLDERS):
        if not os.path.isdir(os.path.join(root, "src", name.split("/")[0])):
            return False
        name = "src/" + name
    pattern = "/".join("*" if re.fullmatch(r"[A-Z]+", part) else part for part in name.split("/"))
    candidates = [pattern] if "." in os.path.basename(pattern) else [pattern, pattern + ".*"]
    return not any(glob.glob(os.path.join(root, c)) for c in candidates)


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
    parser.add_argument("--bundle", action="append", default=[],
                        help="a target whose links are what it hands on (repeatable)")
    args = parser.parse_args()
    folder_target, links = read_layers(args.layers)
    problems = (check_cycles(links) + check_unowned_folders(args.root, folder_target) +
                check_links(args.root, folder_target, links) + check_light_headers(args.root) +
                check_unused_links(args.root, folder_target, links, set(args.bundle)) +
                check_readme(args.root, folder_target, links))
    for problem in problems:
        print(problem, file=sys.stderr)
    if problems:
        print(f"{len(problems)} layering problem(s)", file=sys.stderr)
        return 1
    print(f"layers hold: {len(folder_target)} folders checked")
    return 0


if __name__ == "__main__":
    sys.exit(main())
