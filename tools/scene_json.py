"""Writes scene data as compact, diffable JSON: the one writer of the scene generators.

A value that fits on one line is written on one line ({"class": "Light", "intensity": 1.1},
[0, 1.5, 0]); a longer object or array puts each member on a line of its own, so a change to one
object or component shows as a change to a few lines. Lines are indented one space a level up to
MAX_INDENT spaces: the scenes nest deeply, and deeper indentation would be most of the file.
"""
import json
import os
import struct
import sys

WIDTH = 120
MAX_INDENT = 2


def _one_line(value):
    return json.dumps(value, separators=(", ", ": "))


def _indent(depth):
    return " " * min(depth, MAX_INDENT)


def _write(value, depth, prefix, out):
    """Appends `value` to `out`; `prefix` is how much of its line is already written."""
    line = _one_line(value)
    if min(depth, MAX_INDENT) + prefix + len(line) <= WIDTH or not isinstance(value, (dict, list)) or not value:
        out.append(line)
        return
    items = value.items() if isinstance(value, dict) else ((None, v) for v in value)
    out.append("{\n" if isinstance(value, dict) else "[\n")
    for i, (key, member) in enumerate(items):
        head = "" if key is None else json.dumps(key) + ": "
        out.append(_indent(depth + 1) + head)
        _write(member, depth + 1, len(head), out)
        out.append(",\n" if i + 1 < len(value) else "\n")
    out.append(_indent(depth) + ("}" if isinstance(value, dict) else "]"))


def _as_float32(x):
    return struct.unpack("<f", struct.pack("<f", x))[0]


def _short(x):
    """The shortest number the game reads as the same float as `x`.

    Every number in a scene lands in a float (or an int) field, read as a double and then
    rounded to a float, so digits past a float's precision are text the loader parses for
    nothing. Each candidate is checked along that same path, double first, then float.
    """
    if x != x or x in (float("inf"), float("-inf")) or abs(x) > 3.4e38:
        return x
    target = _as_float32(x)
    for digits in range(6, 18):
        candidate = float("%.*g" % (digits, x))
        if _as_float32(candidate) == target:
            return candidate
    return x


def _shortened(value):
    if isinstance(value, float):
        return _short(value)
    if isinstance(value, dict):
        return {k: _shortened(v) for k, v in value.items()}
    if isinstance(value, list):
        return [_shortened(v) for v in value]
    return value


def dumps(value):
    """The text of `value`, without a final newline (as json.dumps)."""
    out = []
    _write(_shortened(value), 0, 0, out)
    return "".join(out)


def dump(value, f):
    f.write(dumps(value))


def write_all(files, check, generator):
    """Writes each file of `files` (path: text); with `check`, writes nothing and returns 1 when
    one differs from its text (saying which), else 0."""
    if not check:
        for path, text in files.items():
            with open(path, "w") as f:
                f.write(text)
        return 0
    stale = 0
    for path, text in files.items():
        try:
            with open(path) as f:
                current = f.read()
        except OSError as e:
            print(f"{path}: cannot read it ({e.strerror})", file=sys.stderr)
            stale = 1
            continue
        if current != text:
            print(f"{os.path.relpath(path)} is not what {generator} writes: run it and commit what it writes",
                  file=sys.stderr)
            stale = 1
    return stale
