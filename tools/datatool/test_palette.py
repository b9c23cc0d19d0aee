import os
import re
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import network  # noqa: E402
import palette  # noqa: E402
import progdata  # noqa: E402

PRESETS_SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "src",
                              "dialogs", "colorpresets.cpp")


class Ciede2000Test(unittest.TestCase):
    def test_published_pairs(self):
        # Pairs from the test data of Sharma, Wu and Dalal (2005): the hue rotation of the
        # blues, the hue average across 0 degrees, a neutral grey and a large lightness step.
        rows = [
            ((50.0, 2.6772, -79.7751), (50.0, 0.0, -82.7485), 2.0425),
            ((50.0, -1.3802, -84.2814), (50.0, 0.0, -82.7485), 1.0000),
            ((50.0, 2.5, 0.0), (50.0, 0.0, -2.5), 4.3065),
            ((50.0, 2.5, 0.0), (73.0, 25.0, -18.0), 27.1492),
            ((50.0, 0.0, 0.0), (50.0, -1.0, 2.0), 2.3669),
            ((2.0776, 0.0795, -1.1350), (0.9033, -0.0636, -0.5514), 0.9082),
            ((60.2574, -34.0099, 36.2677), (60.4626, -34.1751, 39.4387), 1.2644),
        ]
        for lab1, lab2, expected in rows:
            with self.subTest(lab1=lab1, lab2=lab2):
                self.assertAlmostEqual(palette.ciede2000(lab1, lab2), expected, places=4)
                self.assertAlmostEqual(palette.ciede2000(lab2, lab1), expected, places=4)

    def test_the_clashes_that_were_seen(self):
        # The earlier rivers against a service, and boundaries against another.
        self.assertAlmostEqual(palette.separation((92, 162, 236), (77, 166, 255)), 2.2, places=1)
        self.assertAlmostEqual(palette.separation((228, 150, 200), (255, 138, 202)), 5.4,
                               places=1)


class PaletteRulesTest(unittest.TestCase):
    def check(self, name, rows, services):
        colours = {"rows": rows, "services": services}
        closest, a, b = palette.closest_pairs(colours)[0]
        self.assertGreaterEqual(closest, palette.MIN_SEPARATION, f"{name}: {a} and {b}")
        for item, colour in palette.separated_colours(colours).items():
            with self.subTest(palette=name, item=item):
                self.assertGreaterEqual(palette.contrast_ratio(colour, rows["MAPBG"]),
                                        palette.MIN_CONTRAST)

    def test_the_palette_the_data_tool_writes(self):
        rows = {code: (r, g, b) for code, r, g, b, _ in progdata.COLOURS}
        self.check("written", rows, list(network.SERVICE_COLOURS))

    def test_every_preset(self):
        for name, colours in palette.PALETTES.items():
            with self.subTest(name):
                self.check(name, colours["rows"], colours["services"])

    def test_a_near_pair_is_caught(self):
        clash = {"rows": dict(palette.DARK["rows"]), "services": list(palette.DARK["services"])}
        clash["rows"]["RIVER"] = (92, 162, 236)
        clash["services"][4] = (77, 166, 255)
        distance, a, b = palette.closest_pairs(clash)[0]
        self.assertLess(distance, palette.MIN_SEPARATION)
        self.assertEqual({a, b}, {"RIVER", "service 5"})


class DialogPresetsTest(unittest.TestCase):
    def test_the_dialog_offers_these_palettes(self):
        with open(PRESETS_SOURCE, encoding="utf-8") as source:
            text = source.read()
        for name, colours in palette.PALETTES.items():
            with self.subTest(name):
                body = re.search(r"const PresetColors k%s\{(.*?)\};" % name, text, re.S)
                self.assertIsNotNone(body, f"preset {name} in colorpresets.cpp")
                found = [tuple(int(v) for v in m) for m in
                         re.findall(r"Rgb\{(\d+), (\d+), (\d+)\}", body.group(1))]
                expected = [colours["rows"][code] for code, _ in palette.ROWS]
                self.assertEqual(found, expected + colours["services"])


if __name__ == "__main__":
    unittest.main()
