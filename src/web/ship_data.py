"""Writes the game's data folder as the page ships it: every JSON file with the spaces between its
tokens left out, the same values otherwise, so the page downloads less of what the reader skips.
Usage: python3 ship_data.py DATA OUT (OUT is emptied first)."""
import json
import pathlib
import shutil
import sys


def main(source, target):
    source, target = pathlib.Path(source), pathlib.Path(target)
    shutil.rmtree(target, ignore_errors=True)
    for file in sorted(source.rglob("*")):
        if not file.is_file():
            continue
        shipped = target / file.relative_to(source)
        shipped.parent.mkdir(parents=True, exist_ok=True)
        if file.suffix == ".json":
            # Numbers come back in their shortest exact form, so each reads as the same double.
            value = json.loads(file.read_text(encoding="utf-8"))
            shipped.write_text(json.dumps(value, ensure_ascii=False, separators=(",", ":")),
                               encoding="utf-8")
        else:
            shutil.copyfile(file, shipped)


if __name__ == "__main__":
    main(*sys.argv[1:])
