#!/usr/bin/env python3
"""Writes the README's level table and train table from the content manifest, data/content.json.

Each table stands between two marker comments in README.md (`<!-- levels ... -->` and
`<!-- end of levels -->`, the same for trains) and is replaced whole; the README's prose that
counts the trains, levels or environments in words ("the fifteen levels") says the manifest's
number. With --check it writes nothing and fails when the README is not what it would write.
"""
import argparse
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import content  # noqa: E402
import make_gameplay as gameplay  # noqa: E402  (the level layouts: drive lengths and time limits)

README = os.path.join(content.ROOT, "README.md")
NUMBER_WORDS = ["zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine", "ten", "eleven",
                "twelve", "thirteen", "fourteen", "fifteen", "sixteen", "seventeen", "eighteen", "nineteen",
                "twenty"]
# Prose that counts content: "the fifteen levels", "the three environments".
COUNTED = re.compile(r"\bthe (" + "|".join(NUMBER_WORDS) + r") (trains|levels|routes|environments)\b", re.I)


def minutes(seconds):
    return f"{int(seconds) // 60}:{int(seconds) % 60:02d}"


def level_table():
    rows = ["| level | drive | time limit | what it asks |", "|---|---|---|---|"]
    for k, level in enumerate(gameplay.CONTENT.levels):
        lay = gameplay.Layout(k)
        rows.append(f"| {k + 1} | {lay.drive_length() / 1000:.2f} km | {minutes(lay.time_limit())} | "
                    f"{level['note']} |")
    return rows


def train_table():
    rows = ["| train | what it is | cars | price | videos to open it | speed | power | brake | accel |",
            "|---|---|---|---|---|---|---|---|---|"]
    for train in gameplay.CONTENT.trains:
        price = f"{train['price']:,}" if train["price"] else "free"
        ratings = " | ".join(f"{round(train['ratings'][k] * 100)}%" for k in content.RATINGS)
        rows.append(f"| {train['name']} | {train['about']} | {train['look']['cars']} | {price} | "
                    f"{train['videos']} | {ratings} |")
    return rows


def replace_between(text, name, rows):
    begin = re.compile(rf"^<!-- {name}: .*-->$", re.M)
    end = f"<!-- end of {name} -->"
    opening = begin.search(text)
    closing = text.find(end, opening.end()) if opening else -1
    if closing < 0:
        raise content.ContentError(f"README.md: no `<!-- {name}: ... -->` ... `{end}` around the {name} table")
    return text[:opening.end()] + "\n" + "\n".join(rows) + "\n" + text[closing:]


def counts_in_words(text):
    """Every place where the prose counts content in words and says another number."""
    counts = {"trains": len(gameplay.CONTENT.trains), "levels": len(gameplay.CONTENT.levels),
              "routes": len(gameplay.CONTENT.levels), "environments": len(gameplay.CONTENT.environments)}
    wrong = []
    for match in COUNTED.finditer(text):
        said = NUMBER_WORDS.index(match.group(1).lower())
        noun = match.group(2).lower()
        if said != counts[noun]:
            line = text.count("\n", 0, match.start()) + 1
            wrong.append(f"README.md:{line}: \"{match.group(0)}\": the manifest has {counts[noun]} {noun}")
    return wrong


def readme_text(current):
    text = replace_between(current, "levels", level_table())
    return replace_between(text, "trains", train_table())


def main(argv=()):
    parser = argparse.ArgumentParser(description="Writes the README's level and train tables.")
    parser.add_argument("--check", action="store_true", help="write nothing; fail when the README differs")
    args = parser.parse_args(argv)
    gameplay.use_content(content.load())
    with open(README, encoding="utf-8") as f:
        current = f.read()
    text = readme_text(current)
    wrong = counts_in_words(text)
    for line in wrong:
        print(line, file=sys.stderr)
    if args.check:
        if text != current:
            print("README.md: its level or train table is not what tools/readme_content.py writes from "
                  "data/content.json: run it and commit the README", file=sys.stderr)
            return 1
        return 1 if wrong else 0
    with open(README, "w", encoding="utf-8") as f:
        f.write(text)
    return 1 if wrong else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
