"""The game's content manifest, data/content.json: the trains, the environments and the levels,
each listed once. Both scene generators, the level sweep, the README check and the game itself
read it; the game takes from it how many trains and levels there are (the lengths of "trains"
and "levels"), so a train or a level is added here and nowhere else.

    trains        name (the showroom's), about (what it is, for the README), price (cash),
                  videos (rewarded videos that open it), ratings (speed, power, brake, accel,
                  0..1, as the showroom shows them), look (kind: the shape of the locomotive and
                  the cars, one of LOOK_KINDS; cars: how many, 2 or more; body, stripe, roof: colours)
    environments  name (the scene's Environment/NAME), route (the level selection's title),
                  card and cardColor (the route card), icon, lighting (EnvironmentLighting's
                  fields); the environments' decor is code, one builder per name
    levels        leastDrive (metres from the first station's start to the second station, at
                  least: the last straight is stretched to it), timeMargin (the share of the time
                  limit left to the built-in driver), pieces (the route after the opening
                  straight, easy to hard), note (the README's "what it asks"), objective (what
                  the level's objective panel says)

A piece is ["bend", degrees, radius] (out and back to the same heading), ["s", degrees, radius],
["curve", degrees, radius], ["straight", metres] or ["straight", metres, feature], the feature one
of FEATURES: a climb onto an embankment (hill), a bridge or a viaduct over a river, a tunnel, a
level crossing, a second railway signal, a cutting (a climb through rising ground) or a trap (a
second junction whose branch ends at a buffer).

A manifest that breaks these rules stops whoever reads it with `FILE: /json/pointer: what is
wrong`.
"""
import json
import math
import os

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DATA = os.path.join(ROOT, "data")
NAME = "content.json"

LOOK_KINDS = ("emu", "double", "railcar", "freight", "heritage", "bullet", "diesel", "metro")
PIECES = ("bend", "s", "curve", "straight")
FEATURES = ("hill", "bridge", "viaduct", "tunnel", "crossing", "signal", "cutting", "trap")
RATINGS = ("speed", "power", "brake", "accel")
# Past this many a table is a mistake, not content: the game refuses the same.
MOST_ENTRIES = 1000


class ContentError(SystemExit):
    """A manifest or a generated table that breaks the rules. Uncaught, it ends the program with
    its message and exit status 1."""


def path_in(data_dir):
    return os.path.join(data_dir, NAME)


class Content:
    """A checked manifest: `trains`, `environments` and `levels` as the file holds them."""

    def __init__(self, path, value):
        self.path = path
        self.trains = value["trains"]
        self.environments = value["environments"]
        self.levels = value["levels"]


def load(path=None):
    path = path or path_in(DATA)
    try:
        with open(path, encoding="utf-8") as f:
            value = json.load(f)
    except OSError as e:
        raise ContentError(f"{path}: cannot read it ({e.strerror})")
    except ValueError as e:
        raise ContentError(f"{path}: not JSON ({e})")
    _Checker(path).manifest(value)
    return Content(path, value)


class _Checker:
    def __init__(self, path):
        self.path = path

    def fail(self, where, what):
        raise ContentError(f"{self.path}: {where or '/'}: {what}")

    def field(self, value, where, key, kind):
        if not isinstance(value, dict):
            self.fail(where, "not an object")
        if key not in value:
            self.fail(f"{where}/{key}", "missing")
        member = value[key]
        ok = {"text": lambda v: isinstance(v, str) and v.strip() != "",
              "whole": lambda v: isinstance(v, int) and not isinstance(v, bool) and v >= 0,
              "number": lambda v: isinstance(v, (int, float)) and not isinstance(v, bool) and math.isfinite(v),
              "list": lambda v: isinstance(v, list),
              "object": lambda v: isinstance(v, dict)}[kind](member)
        if not ok:
            self.fail(f"{where}/{key}", {"text": "not a text", "whole": "not a whole number 0 or more",
                                         "number": "not a number", "list": "not a list",
                                         "object": "not an object"}[kind])
        return member

    def table(self, value, key):
        entries = self.field(value, "", key, "list")
        if not 1 <= len(entries) <= MOST_ENTRIES:
            self.fail(f"/{key}", f"holds {len(entries)} entries, not 1 to {MOST_ENTRIES}")
        return entries

    def colour(self, value, where, key):
        c = self.field(value, where, key, "list")
        if len(c) != 4 or not all(isinstance(x, (int, float)) and not isinstance(x, bool) and 0 <= x <= 1
                                  for x in c):
            self.fail(f"{where}/{key}", "not a colour: four numbers 0..1 (red, green, blue, alpha)")

    def one_of(self, value, where, key, choices):
        if value not in choices:
            self.fail(f"{where}/{key}", f"{json.dumps(value)} is none of {', '.join(choices)}")

    def unique(self, entries, table, key):
        seen = set()
        for k, entry in enumerate(entries):
            if entry[key] in seen:
                self.fail(f"/{table}/{k}/{key}", f"{json.dumps(entry[key])} is there twice")
            seen.add(entry[key])

    def manifest(self, value):
        if not isinstance(value, dict):
            self.fail("", "not an object")
        trains = self.table(value, "trains")
        for k, t in enumerate(trains):
            self.train(t, f"/trains/{k}")
        self.unique(trains, "trains", "name")
        environments = self.table(value, "environments")
        for k, e in enumerate(environments):
            self.environment(e, f"/environments/{k}")
        self.unique(environments, "environments", "name")
        for k, level in enumerate(self.table(value, "levels")):
            self.level(level, f"/levels/{k}")

    def train(self, t, where):
        for key in ("name", "about"):
            self.field(t, where, key, "text")
        for key in ("price", "videos"):
            self.field(t, where, key, "whole")
        ratings = self.field(t, where, "ratings", "object")
        for key in RATINGS:
            if not 0 <= self.field(ratings, f"{where}/ratings", key, "number") <= 1:
                self.fail(f"{where}/ratings/{key}", "not within 0..1")
        look = self.field(t, where, "look", "object")
        self.one_of(self.field(look, f"{where}/look", "kind", "text"), f"{where}/look", "kind", LOOK_KINDS)
        if self.field(look, f"{where}/look", "cars", "whole") < 2:
            self.fail(f"{where}/look/cars", "fewer than 2 cars: the passengers board the second")
        for key in ("body", "stripe", "roof"):
            self.colour(look, f"{where}/look", key)

    def environment(self, e, where):
        for key in ("name", "route", "card", "icon"):
            self.field(e, where, key, "text")
        self.colour(e, where, "cardColor")
        self.field(e, where, "lighting", "object")

    def level(self, level, where):
        if self.field(level, where, "leastDrive", "number") <= 0:
            self.fail(f"{where}/leastDrive", "not more than 0")
        if not 0 < self.field(level, where, "timeMargin", "number") < 1:
            self.fail(f"{where}/timeMargin", "not between 0 and 1")
        for key in ("note", "objective"):
            self.field(level, where, key, "text")
        pieces = self.field(level, where, "pieces", "list")
        for k, piece in enumerate(pieces):
            self.piece(piece, f"{where}/pieces/{k}")

    def piece(self, piece, where):
        if not isinstance(piece, list) or not piece:
            self.fail(where, "not a piece: [kind, ...]")
        self.one_of(piece[0], where, "0", PIECES)
        numbers = piece[1:] if piece[0] != "straight" else piece[1:2]
        want = 1 if piece[0] == "straight" else 2
        if len(numbers) != want or not all(isinstance(x, (int, float)) and not isinstance(x, bool) and x > 0
                                           for x in numbers):
            shape = "[\"straight\", metres] or [\"straight\", metres, feature]" if piece[0] == "straight" else \
                f"[\"{piece[0]}\", degrees, radius]"
            self.fail(where, f"not {shape} with numbers more than 0")
        if piece[0] == "straight" and len(piece) > 2:
            if len(piece) > 3:
                self.fail(where, "a straight takes its length and at most one feature")
            self.one_of(piece[2], where, "2", FEATURES)


def components(scene):
    """Every component of a scene, depth first."""
    stack = list(reversed(scene["objects"]))
    while stack:
        o = stack.pop()
        yield from o.get("components", [])
        stack.extend(reversed(o.get("children", [])))


def check_tables(scene, where, tables):
    """Stops with a message naming the table when a per-train, per-level or per-environment table
    of a generated scene is not as long as the manifest says. `tables` holds (class, field, the
    length it must have, what it is counted in), and every class named must be in the scene."""
    for cls, field, want, unit in tables:
        found = [c for c in components(scene) if c["class"] == cls]
        if not found:
            raise ContentError(f"{where}: no {cls} component, so no table {cls}.{field}")
        for c in found:
            have = len(c.get(field, []))
            if have != want:
                raise ContentError(f"{where}: the table {cls}.{field} has {have} entries; the manifest makes it "
                                   f"{want} ({unit})")
