"""Writes the game's data folder as the page ships it: every JSON file with the spaces between its
tokens left out, and the sizes and colours of the shapes (what a solid looks like, never where
anything is or what it touches) to the millimetre and the thousandth, so the page downloads less of
what the reader skips and of digits nobody sees. Given the packer, each scene then ships as its pack
in columns (scenes/NAME.pack in place of scenes/NAME.json), which the reader takes in place of the
JSON and which compresses to about half of it. Usage: python3 ship_data.py DATA OUT [PACKER...]
(OUT is emptied first; PACKER is the command that runs pack_json)."""
import json
import pathlib
import shutil
import subprocess
import sys

# A shape's size and colour are drawn, nothing more: half a millimetre is below any pixel at any
# distance the camera comes to, a thousandth of a colour finer than a screen's 256 steps, and the
# generated scenery's random sizes (137.17895) and shades (0.20514594) shrink to a few digits.
DECIMALS = 3


def rounded(numbers):
    return [round(v, DECIMALS) if isinstance(v, float) else v for v in numbers]


def rounded_shapes(value):
    """`value` with the size and colour of every Shape component in it rounded to DECIMALS."""
    if isinstance(value, list):
        return [rounded_shapes(item) for item in value]
    if not isinstance(value, dict):
        return value
    out = {key: rounded_shapes(item) for key, item in value.items()}
    if out.get("class") != "Shape":
        return out
    for field in ("size", "color"):
        if isinstance(out.get(field), list):
            out[field] = rounded(out[field])
    return out


def pack_in_place(packer, shipped):
    """Replaces the JSON file `shipped` with its pack in columns beside it."""
    subprocess.run([*packer, "--columns", str(shipped), str(shipped.with_suffix(".pack"))],
                   check=True)
    shipped.unlink()


def main(source, target, *packer):
    source, target = pathlib.Path(source), pathlib.Path(target)
    shutil.rmtree(target, ignore_errors=True)
    for file in sorted(source.rglob("*")):
        if not file.is_file():
            continue
        shipped = target / file.relative_to(source)
        shipped.parent.mkdir(parents=True, exist_ok=True)
        if file.suffix == ".json":
            # Numbers come back in their shortest exact form, so each reads as the same double.
            value = rounded_shapes(json.loads(file.read_text(encoding="utf-8")))
            shipped.write_text(json.dumps(value, ensure_ascii=False, separators=(",", ":")),
                               encoding="utf-8")
            if packer and file.parent.name == "scenes":
                pack_in_place(packer, shipped)
        else:
            shutil.copyfile(file, shipped)


if __name__ == "__main__":
    main(*sys.argv[1:])
