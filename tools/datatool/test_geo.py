import os
import random
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import geo  # noqa: E402

M = geo.SCALE  # one degree in stored units


def p(x, y):
    """A point given in map degrees, in stored units."""
    return (round(x * M), round(y * M))


class CoordinateTest(unittest.TestCase):
    def test_map_longitude(self):
        cases = {
            "greenwich": (0.0, 180.0),
            "180 west is the left map edge": (-180.0, 0.0),
            "180 east is the right map edge, not 0": (180.0, 360.0),
            "75 west": (-75.0, 105.0),
            "printed as 0..360, east of the date line": (190.0, 10.0),
            "past 180 west": (-190.0, 350.0),
        }
        for name, (lon, expected) in cases.items():
            with self.subTest(name):
                self.assertAlmostEqual(geo.map_lon(lon), expected)

    def test_map_latitude_grows_southwards(self):
        self.assertEqual(geo.map_lat(90.0), 0.0)
        self.assertEqual(geo.map_lat(0.0), 90.0)
        self.assertEqual(geo.map_lat(-90.0), 180.0)

    def test_stored_units_round_to_whole_micro_degrees(self):
        self.assertEqual(geo.to_stored(105.1234564), 105123456)
        self.assertEqual(geo.to_stored(105.1234566), 105123457)
        self.assertIsInstance(geo.to_stored(1.5), int)

    def test_parse_gmt_text(self):
        text = ["> Shore Bin # 74, Level 1\n", "-75.5\t18.25\n", "-75.0 18.0\n",
                "> Shore Bin # 75, Level 1\n", "190 -10\n", "191 -11\n", "\n"]
        lines = list(geo.parse_polylines(text))
        self.assertEqual(lines, [[p(104.5, 71.75), p(105, 72)], [p(10, 100), p(11, 101)]])


class BandTest(unittest.TestCase):
    def test_band_limits_belong_to_both_neighbours(self):
        cases = {
            "inside the first band": (10 * M, 40, (0,)),
            "on the limit of the first two": (40 * M, 40, (0, 1)),
            "left map edge": (0, 40, (0,)),
            "right map edge": (360 * M, 40, (8,)),
            "last latitude band ends at the South Pole": (180 * M, 20, (8,)),
            "latitude limit 20": (20 * M, 20, (0, 1)),
            "one micro-degree past a limit": (40 * M + 1, 40, (1,)),
            "outside the map": (-1 * M, 40, ()),
        }
        for name, (value, width, expected) in cases.items():
            with self.subTest(name):
                self.assertEqual(tuple(geo.bands(value, width)), expected)

    def test_tile_codes(self):
        codes = geo.all_tile_codes()
        self.assertEqual(len(codes), 81)
        self.assertEqual(codes[0], "AA")
        self.assertEqual(geo.tile_code(8, 4), "QI")
        self.assertEqual(geo.tiles_of_point(*p(40, 20)), [(0, 0), (0, 1), (1, 0), (1, 1)])


class CutLineTest(unittest.TestCase):
    def inside_tile(self, lo, hi):
        return lambda point: lo <= point[0] <= hi

    def test_pieces_keep_the_outside_neighbours(self):
        xs = lambda pieces: [[x for x, _ in piece] for piece in pieces]  # noqa: E731
        inside = self.inside_tile(10, 20)
        cases = {
            "leaves the tile: keeps its first outside point": ([12, 15, 25, 30], [[12, 15, 25]]),
            "enters the tile: keeps the point before": ([0, 5, 15, 18], [[5, 15, 18]]),
            "passes through": ([0, 5, 15, 25, 30], [[5, 15, 25]]),
            "leaves and comes back: two pieces": ([15, 25, 30, 35, 15], [[15, 25], [35, 15]]),
            "one point outside between runs: one piece": ([15, 25, 15], [[15, 25, 15]]),
            "two outside points are consecutive: one piece": ([15, 25, 26, 15],
                                                             [[15, 25, 26, 15]]),
            "never inside": ([0, 5, 25], []),
            "a lone inside point draws nothing": ([15], []),
            "on the tile edge counts as inside": ([0, 10, 0], [[0, 10, 0]]),
        }
        for name, (line, expected) in cases.items():
            with self.subTest(name):
                points = [(x, 0) for x in line]
                self.assertEqual(xs(geo.cut_line(points, inside)), expected)

    def test_neighbouring_tiles_overlap_at_the_crossing(self):
        # A line from tile AA (map lon 0..40) into CA (40..80), at map latitude 10.
        line = [p(30, 10), p(38, 10), p(45, 10), p(50, 10)]
        tiles = geo.TileSet()
        tiles.add_line(line)
        self.assertEqual(sorted(tiles.tables), ["AA", "CA"])
        west = list(tiles.tables["AA"].rows())
        east = list(tiles.tables["CA"].rows())
        self.assertEqual(west, line[:3])
        self.assertEqual(east, line[1:])
        # The segment across the limit is in both, so a view over both tiles has no gap.
        self.assertEqual(west[-2:], east[:2])

    def test_line_along_a_band_limit_goes_to_both_tiles(self):
        line = [p(40, 5), p(40, 8)]
        tiles = geo.TileSet()
        tiles.add_line(line)
        self.assertEqual(sorted(tiles.tables), ["AA", "CA"])
        for code in ("AA", "CA"):
            self.assertEqual(list(tiles.tables[code].rows()), line)

    def test_seam_splits_a_line_that_jumps_across_the_map(self):
        line = [p(359, 10), p(359.9, 10), p(0.2, 10), p(1, 10)]
        self.assertEqual(geo.split_at_seam(line), [line[:2], line[2:]])
        world = geo.world_table([line])
        self.assertEqual(world.lines, 2)


class WorldSelectionTest(unittest.TestCase):
    def test_world_table_takes_every_shoreline_and_large_lakes(self):
        calls = []

        def fake_gmt_lines(layer, resolution, selection=None):
            calls.append((layer, resolution, selection))
            yield f"> {selection}\n"

        original = geo.gmt_lines
        geo.gmt_lines = fake_gmt_lines
        try:
            lines = list(geo.world_lines("i"))
        finally:
            geo.gmt_lines = original
        # GMT 6.4: -A<min_area>[/<min_level>/<max_level>], areas in km². Level 1 is the sea
        # shoreline (every island), 2 to 4 lakes, their islands and the ponds on those.
        self.assertEqual(calls, [("coast", "i", "-A0/1/1"), ("coast", "i", "-A500/2/4")])
        self.assertEqual(lines, ["> -A0/1/1\n", "> -A500/2/4\n"])

    def test_commands(self):
        self.assertEqual(geo.gmt_command("coast", "i", "-A500/2/4"),
                         ["gmt", "coast", "-R-180/180/-90/90", "-Di", "-A500/2/4", "-W", "-M"])
        # The detail tiles keep every feature: no area or level limit.
        for layer, option in (("coast", "-W"), ("river", "-Ia"), ("ibound", "-N1")):
            with self.subTest(layer):
                command = geo.gmt_command(layer, "h")
                self.assertEqual(command, ["gmt", "coast", "-R-180/180/-90/90", "-Dh", option,
                                           "-M"])


class PointTableTest(unittest.TestCase):
    def test_separator_only_between_lines(self):
        table = geo.PointTable()
        table.add_line([(1, 2), (3, 4)])
        table.add_line([(5, 6), (7, 8), (9, 10)])
        rows = list(table.rows())
        self.assertEqual(rows, [(1, 2), (3, 4), (-1_000_000, -1_000_000), (5, 6), (7, 8),
                                (9, 10)])
        self.assertEqual(table.points(), 5)
        # The drawing recognises a separator by map longitude exactly -1.
        self.assertEqual(rows[2][0] / geo.SCALE, -1.0)

    def test_line_inside_one_tile_is_taken_whole(self):
        # Random lines in the corner of four tiles, on and off the limits (map longitude 40,
        # latitude 20): the short way for a line inside one tile gives what cutting gives.
        rng = random.Random(7)
        near = [40 * M - 2, 40 * M - 1, 40 * M, 40 * M + 1, 20 * M - 1, 20 * M, 20 * M + 1]
        for case in range(500):
            line = [(rng.choice(near[:4]) - rng.randrange(3) * M * (case % 2),
                     rng.choice(near[4:]) + rng.randrange(3) * M * (case % 3))
                    for _ in range(rng.randrange(1, 5))]
            short, cut = geo.TileSet(), geo.TileSet()
            short.add_line(line)
            cut.add_cut_line(line)
            with self.subTest(line=line):
                self.assertEqual({k: list(t.rows()) for k, t in short.tables.items()},
                                 {k: list(t.rows()) for k, t in cut.tables.items()})

    def test_tiles_without_data_stay_absent(self):
        tiles = geo.TileSet()
        tiles.add_line([p(100, 50), p(101, 51)])
        self.assertEqual(list(tiles.tables), ["EE"])


if __name__ == "__main__":
    unittest.main()
