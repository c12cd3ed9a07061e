#!/usr/bin/env python3
"""The content manifest and the generators that read it stop on what they cannot build, with a
message naming the place: a manifest that breaks its rules, a level whose route cannot be laid, a
generated table that is not as long as the manifest says, README prose that counts wrong.

    manifest_test.py SOURCE_ROOT
"""
import copy
import json
import os
import sys
import tempfile
import unittest

ROOT = os.path.abspath(sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools"))
import content  # noqa: E402
import make_frontend as frontend  # noqa: E402
import make_gameplay as gameplay  # noqa: E402
import readme_content  # noqa: E402


def setUpModule():
    gameplay.use_content(content.load())


def committed():
    with open(content.path_in(content.DATA)) as f:
        return json.load(f)


class ManifestFile:
    """`value` written to a content.json of its own, gone when `test` ends."""

    def __init__(self, test, value):
        folder = tempfile.TemporaryDirectory()
        test.addCleanup(folder.cleanup)
        self.path = content.path_in(folder.name)
        with open(self.path, "w") as f:
            f.write(value if isinstance(value, str) else json.dumps(value))

    def load(self):
        return content.load(self.path)


class ManifestRules(unittest.TestCase):
    def test_a_broken_manifest_is_refused_naming_the_place(self):
        def edit(change):
            value = committed()
            change(value)
            return value

        cases = [
            ("not JSON", "{\"trains\": [", ": not JSON"),
            ("no levels", edit(lambda v: v.pop("levels")), ": /levels: missing"),
            ("no trains at all", edit(lambda v: v.update(trains=[])), ": /trains: holds 0 entries, not 1 to 1000"),
            ("a train without a price", edit(lambda v: v["trains"][3].pop("price")), ": /trains/3/price: missing"),
            ("a price in words", edit(lambda v: v["trains"][1].update(price="cheap")),
             ": /trains/1/price: not a whole number"),
            ("a rating past 1", edit(lambda v: v["trains"][0]["ratings"].update(brake=1.2)),
             ": /trains/0/ratings/brake: not within 0..1"),
            ("a look of no known kind", edit(lambda v: v["trains"][2]["look"].update(kind="monorail")),
             ": /trains/2/look/kind: \"monorail\" is none of emu, "),
            ("one car", edit(lambda v: v["trains"][2]["look"].update(cars=1)),
             ": /trains/2/look/cars: fewer than 2 cars"),
            ("a colour of three numbers", edit(lambda v: v["trains"][5]["look"].update(roof=[1, 0, 0])),
             ": /trains/5/look/roof: not a colour"),
            ("two trains of one name", edit(lambda v: v["trains"][6].update(name=v["trains"][0]["name"])),
             ": /trains/6/name: \"City Commuter\" is there twice"),
            ("a piece of no known kind", edit(lambda v: v["levels"][4]["pieces"].append(["loop", 10, 100])),
             ": /levels/4/pieces/"),
            ("a feature of no known kind", edit(lambda v: v["levels"][0]["pieces"].append(["straight", 50, "lake"])),
             ": /levels/0/pieces/1/2: \"lake\" is none of hill"),
            ("a bend without its radius", edit(lambda v: v["levels"][1]["pieces"].append(["bend", 10])),
             ": /levels/1/pieces/2: not [\"bend\", degrees, radius]"),
            ("a margin of all the time", edit(lambda v: v["levels"][2].update(timeMargin=1)),
             ": /levels/2/timeMargin: not between 0 and 1"),
            ("a level with nothing to say", edit(lambda v: v["levels"][7].update(objective="")),
             ": /levels/7/objective: not a text"),
        ]
        for what, value, message in cases:
            with self.subTest(what):
                manifest = ManifestFile(self, value)
                with self.assertRaises(content.ContentError) as caught:
                    manifest.load()
                self.assertIn(manifest.path + message, str(caught.exception))

    def test_a_route_that_cannot_be_laid_names_its_level(self):
        cases = [
            ("a curve left unmatched", ["curve", 20, 300], "the route must end heading as it began"),
            ("a signal on a bridge's ramp", None, "the signal lies on a climb"),
        ]
        for what, piece, message in cases:
            with self.subTest(what):
                value = committed()
                if piece:
                    value["levels"][2]["pieces"].append(piece)
                else:
                    value["levels"][2]["pieces"] += [["straight", 120, "bridge"], ["straight", 100, "signal"]]
                manifest = ManifestFile(self, value)
                gameplay.use_content(manifest.load())
                try:
                    with self.assertRaises(content.ContentError) as caught:
                        gameplay.Layout(2)
                    self.assertIn(f"{manifest.path}: /levels/2/pieces: {message}", str(caught.exception))
                finally:
                    gameplay.use_content(content.load())

    def test_an_environment_without_decor_is_refused(self):
        value = committed()
        value["environments"][1]["name"] = "Desert"
        manifest = ManifestFile(self, value)
        gameplay.use_content(manifest.load())
        try:
            with self.assertRaises(content.ContentError) as caught:
                gameplay.check_environments()
            self.assertIn("/environments: City, Desert, Village; the driving scene has decor for City, Snow, Village",
                          str(caught.exception))
        finally:
            gameplay.use_content(content.load())


class GeneratedTables(unittest.TestCase):
    SCENE = {"objects": [{"name": "Canvas", "components": [{"class": "Canvas"}], "children": [
        {"name": "Stars", "components": [{"class": "LevelStars", "threeStarsLeft": [1, 2, 3],
                                          "twoStarsLeft": [1, 2]}]}]}]}

    def test_a_table_shorter_or_longer_than_the_manifest_stops_the_generator_naming_it(self):
        cases = [
            ([("LevelStars", "threeStarsLeft", 3, "one a level"), ("LevelStars", "twoStarsLeft", 3, "one a level")],
             "x.json: the table LevelStars.twoStarsLeft has 2 entries; the manifest makes it 3 (one a level)"),
            ([("LevelStars", "threeStarsLeft", 2, "one a level")],
             "x.json: the table LevelStars.threeStarsLeft has 3 entries; the manifest makes it 2"),
            ([("LevelObjective", "objectives", 3, "one a level")],
             "x.json: no LevelObjective component, so no table LevelObjective.objectives"),
        ]
        for tables, message in cases:
            with self.subTest(message):
                with self.assertRaises(content.ContentError) as caught:
                    content.check_tables(self.SCENE, "x.json", tables)
                self.assertIn(message, str(caught.exception))
        content.check_tables(self.SCENE, "x.json", [("LevelStars", "threeStarsLeft", 3, "one a level")])

    def test_the_driving_scene_stops_on_a_per_level_table_gone_short(self):
        kept = gameplay.star_thresholds
        gameplay.star_thresholds = lambda: tuple(table[:-1] for table in kept())
        try:
            with self.assertRaises(content.ContentError) as caught:
                gameplay.build_scene()
            self.assertIn("gameplay.json: the table LevelStars.threeStarsLeft has", str(caught.exception))
        finally:
            gameplay.star_thresholds = kept

    def test_level_pages_round_up(self):
        for levels, pages, last_page in [(15, 3, 5), (16, 4, 1), (4, 1, 4), (10, 2, 5)]:
            with self.subTest(levels=levels):
                value = committed()
                value["levels"] = [copy.deepcopy(value["levels"][k % 15]) for k in range(levels)]
                frontend.use_content(ManifestFile(self, value).load())
                try:
                    scene = frontend.level_selection_scene()
                    content.check_tables(scene, "Levelselection.json", frontend.scene_tables()["Levelselection"])
                    canvas = next(o for o in scene["objects"] if o["name"] == "Canvas")
                    page_list = next(c for c in canvas["children"] if c["name"] == "Pages")["children"]
                    self.assertEqual(len(page_list), pages)
                    self.assertEqual(len(page_list[-1]["children"]), last_page)
                    self.assertEqual(page_list[-1]["children"][-1]["name"], f"Level{levels - 1}")
                finally:
                    frontend.use_content(content.load())


class Readme(unittest.TestCase):
    def test_prose_that_counts_content_in_words_must_say_the_manifests_number(self):
        text = "the eight trains turn; The fifteen levels; the seven trains; the three environments; two levels"
        self.assertEqual(readme_content.counts_in_words(text),
                         ["README.md:1: \"the seven trains\": the manifest has 8 trains"])


if __name__ == "__main__":
    unittest.main()
