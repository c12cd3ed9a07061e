#!/usr/bin/env python3
"""A ninth train and a sixteenth level added to a copy of the content manifest need nothing else:
both generators write scenes for them, the game loads them, the showroom sells the train, the
level selection has a page for the level, the built-in driver completes it with the new train,
its record is kept, and the state digest sees the new train's stored keys.

    more_content.py PROGRAM SOURCE_ROOT
"""
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

TRAIN = {
    "name": "Harbour Shuttle", "about": "a short shuttle for the docks", "price": 18000, "videos": 7,
    "ratings": {"speed": 0.5, "power": 0.6, "brake": 0.7, "accel": 0.8},
    "look": {"kind": "emu", "cars": 2, "body": [0.2, 0.3, 0.5, 1], "stripe": [1, 0.6, 0.1, 1],
             "roof": [0.4, 0.4, 0.45, 1]},
}
LEVEL = {
    "leastDrive": 900, "timeMargin": 0.45,
    "pieces": [["bend", 16, 600], ["straight", 240], ["straight", 120, "bridge"], ["straight", 240],
               ["straight", 100, "signal"]],
    "note": "A bonus run: a bend, a bridge and a signal.",
    "objective": "Level 16: a bend, a bridge and a signal.",
}

# The front end: the showroom's ninth train, the level selection's fourth page and its one level.
FRONT_END = """set int score 100
set int unlocklevelno1 15
set int ModeNo 1
scene Trainselection
until active trainselection.trainSelection timeout 1
""" + "press NextBtn\nwait 1.1\n" * 8 + """expect text trainselection.nametxt "Harbour Shuttle"
expect text trainselection.trainPrice "18000"
expect text trainselection.adCounter "0/7"
expect inactive trainselection.nxt
scene Levelselection
press NextButton
press NextButton
press NextButton
frames 2
expect active LevelSelection.levels[3]
expect text LevelRecords.pageText "LEVEL 16 OF 16"
expect inactive LevelSelection.levelLock[15]
"""

# The new level driven by the built-in driver in the new train.
DRIVE = """set int vehicle 8
set int vehicle8lock {lock}
set int levelno 15
set int ModeNo 1
scene gameplay
expect value LevelManager.levelno 15
expect active LevelManager.train[8]
autopilot on
until active GameController.level_com_pennel timeout 600
expect inactive GameController.game_fail_pennel
expect inactive GameController.time_over_pennel
expect pref int mode1stars15 3
"""


def run(command, what):
    done = subprocess.run(command, capture_output=True, text=True)
    if done.returncode != 0:
        sys.exit(f"{what} failed ({done.returncode}):\n{done.stdout}{done.stderr}")
    return done.stdout


def play(program, data, folder, name, script):
    path = os.path.join(folder, name)
    with open(path, "w") as f:
        f.write(script)
    out = run([program, "--headless", "--store", ":memory:", "--data", data, "--script", path, "--digest"],
              f"the script {name}")
    digest = re.search(r"^Digest: (\w+) \((\d+) stored settings", out, re.M)
    if not digest:
        sys.exit(f"{name}: no digest line in\n{out}")
    return digest.group(1), int(digest.group(2))


def component(scene, cls):
    stack = list(scene["objects"])
    while stack:
        o = stack.pop()
        for c in o.get("components", []):
            if c["class"] == cls:
                return c
        stack.extend(o.get("children", []))
    sys.exit(f"no {cls} in the scene")


def expect(condition, what):
    if not condition:
        sys.exit(f"expected {what}")
    print(f"ok: {what}")


def main(program, root):
    folder = tempfile.mkdtemp(prefix="trackside-more-content-")
    try:
        data = os.path.join(folder, "data")
        shutil.copytree(os.path.join(root, "data"), data)
        manifest_path = os.path.join(data, "content.json")
        with open(manifest_path) as f:
            manifest = json.load(f)
        manifest["trains"].append(TRAIN)
        manifest["levels"].append(LEVEL)
        with open(manifest_path, "w") as f:
            json.dump(manifest, f, indent=1)
        trains, levels = len(manifest["trains"]), len(manifest["levels"])
        header = os.path.join(root, "src", "state", "GeneratedCounts.h")
        with open(header) as f:
            committed_header = f.read()
        for generator in ("make_gameplay.py", "make_frontend.py"):
            run([sys.executable, os.path.join(root, "tools", generator), "--data", data], generator)
        with open(header) as f:
            expect(f.read() == committed_header, "the source's counts header left as it was")

        def scene(name):
            with open(os.path.join(data, "scenes", f"{name}.json")) as f:
                return json.load(f)
        gameplay, showroom, selection = scene("gameplay"), scene("Trainselection"), scene("Levelselection")
        expect(len(component(gameplay, "LevelManager")["levels"]) == levels == 16, "16 levels in the driving scene")
        expect(len(component(gameplay, "LevelManager")["train"]) == trains == 9, "9 trains in the driving scene")
        expect(component(showroom, "trainselection")["trainName"][-1] == TRAIN["name"], "the showroom's ninth train")
        expect(len(component(selection, "LevelSelection")["levels"]) == 4, "a fourth page for the sixteenth level")

        play(program, data, folder, "front_end.play", FRONT_END)
        print("ok: the front end shows the train and the level")
        first, count = play(program, data, folder, "drive1.play", DRIVE.format(lock=1))
        second, count2 = play(program, data, folder, "drive2.play", DRIVE.format(lock=2))
        print("ok: the built-in driver completes level 16 in train 9, three stars kept")
        expect(count == count2, f"the same stored settings in both runs ({count})")
        expect(first != second, f"the digest sees vehicle8lock ({first} with 1, {second} with 2)")
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
