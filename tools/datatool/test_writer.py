import os
import sqlite3
import sys
import tempfile
import unittest
from types import SimpleNamespace

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import airports  # noqa: E402
import geo  # noqa: E402
import network  # noqa: E402
import palette  # noqa: E402
import progdata  # noqa: E402
import skyloom_data  # noqa: E402
import writer  # noqa: E402


def indexes(path):
    """{index name: (table, unique, [columns])} of a database file."""
    with sqlite3.connect(path) as connection:
        result = {}
        for name, table in connection.execute(
                "SELECT name, tbl_name FROM sqlite_master WHERE type = 'index'"):
            columns = [row[2] for row in connection.execute(f"PRAGMA index_info('{name}')")]
            (sql,) = connection.execute("SELECT sql FROM sqlite_master WHERE name = ?",
                                        (name,)).fetchone()
            result[name] = (table, "UNIQUE" in sql, columns)
        return result


def make_airport(code, lon, lat, iata=""):
    return airports.Airport(code=code, name=f"{code} Intl", city="Town", lon=lon, lat=lat,
                            elev=12, runways=2, longest=9000, ils="0", kind="large_airport",
                            country="XX", iata=iata, country_name="Jamaica")


class DatabaseFilesTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.dir = self.folder.name

    def tearDown(self):
        self.folder.cleanup()

    def path(self, name):
        return os.path.join(self.dir, name)

    def small_network(self):
        service = network.Service("CSH", "10", "Caribbean Shuttle", (255, 196, 61), 1)
        schedule = network.Schedule(service, 100)
        schedule.round_trip(["MKJP", "TNCM"])
        schedule.round_trip(["MKJP", "TNCM", "TBPB"])
        schedule.one_way(["MKJP", "MKJP"])
        dest = [make_airport("MKJP", 103.2, 72.1, iata="MKJ")] + \
            [make_airport(c, 103.2, 72.1) for c in ("TBPB", "TNCM")]
        return network.Network([service], dest, schedule.flights)

    def test_vmadata_tables_indexes_and_null_stopovers(self):
        path = self.path("vmadata.mdb")
        writer.write_vmadata(path, self.small_network())
        self.assertEqual(indexes(path), {
            "sort": ("fsrv", False, ["FSrv_Sort"]),
            "aprt": ("dest", False, ["AP"]),
            "flit_fsrv": ("flit", False, ["Flit_FSrv", "Flit_Seq"]),
            "flituni": ("flit", True, ["Flit_2015"]),
        })
        with sqlite3.connect(path) as connection:
            rows = connection.execute(
                "SELECT Flit, Flit_Dep, Flit_Stop1, Flit_Stop2, Flit_Stop10, Flit_Arr "
                "FROM flit ORDER BY Flit_FSrv, Flit_Seq").fetchall()
            self.assertEqual(rows, [
                ("VM 1000", "MKJP", None, None, None, "TNCM"),
                ("VM 1001", "TNCM", None, None, None, "MKJP"),
                ("VM 1002", "MKJP", "TNCM", None, None, "TBPB"),
                ("VM 1003", "TBPB", "TNCM", None, None, "MKJP"),
                ("VM 1004", "MKJP", None, None, None, "MKJP"),
            ])
            self.assertEqual(connection.execute("SELECT * FROM fsrv").fetchall(),
                             [("CSH", 1, "10", "Caribbean Shuttle", 255, 196, 61)])
            (lon, lat) = connection.execute("SELECT AP_Lon, AP_Lat FROM dest").fetchone()
            self.assertAlmostEqual(lon, 103.2)
            self.assertEqual(connection.execute(
                "SELECT AP, AP_IATA, AP_Country FROM dest ORDER BY AP").fetchall(),
                [("MKJP", "MKJ", "Jamaica"), ("TBPB", "", "Jamaica"), ("TNCM", "", "Jamaica")])

    def test_slmdata_reference_tables(self):
        path = self.path("slmdata.mdb")
        writer.write_slmdata(path)
        self.assertEqual(indexes(path), {
            "colcode": ("col", False, ["Col"]),
            "foncode": ("fon", False, ["Fon"]),
            "sort": ("reg", False, ["Reg_Sort"]),
        })
        with sqlite3.connect(path) as connection:
            codes = [r[0] for r in connection.execute("SELECT Col FROM col ORDER BY rowid")]
            self.assertEqual(codes, ["MAPBG", "ZOOM", "CENTRE", "COAST", "RIVER", "IBOUND",
                                     "APALL", "APDEST", "ACSYMB"])
            regions = connection.execute(
                "SELECT Reg, Reg_FromLon, Reg_FromLat, Reg_ToLon, Reg_ToLat FROM reg "
                "ORDER BY Reg_Sort").fetchall()
        self.assertTrue(10 <= len(regions) <= 16)
        crossing = [r for r in regions if r[3] < r[1]]
        self.assertEqual([r[0] for r in crossing], ["PAC"])
        closeups = [r for r in regions if r[3] - r[1] <= 20 and 0 < r[4] - r[2] <= 10]
        self.assertGreaterEqual(len(closeups), 3)
        for code, west, top, east, bottom in regions:
            self.assertTrue(0 <= west <= 360 and 0 <= east <= 360 and 0 <= top < bottom <= 180,
                            code)

    def test_map_tables_in_stored_order_without_index(self):
        world = geo.PointTable()
        world.add_line([(3, 4), (1, 2)])
        world.add_line([(9, 9), (8, 8)])
        tiles = geo.TileSet()
        tiles.add_line([(100 * geo.SCALE, 50 * geo.SCALE), (101 * geo.SCALE, 51 * geo.SCALE)])
        path = self.path("coast.mdb")
        writer.write_map(path, tiles, world)
        self.assertEqual(indexes(path), {})
        with sqlite3.connect(path) as connection:
            self.assertEqual(connection.execute("PRAGMA page_size").fetchone(), (65536,))
            tables = [r[0] for r in connection.execute(
                "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name")]
            self.assertEqual(tables, ["wcl", "wdb2EE"])
            rows = connection.execute("SELECT Lon, Lat FROM wcl ORDER BY rowid").fetchall()
        self.assertEqual(rows, [(3, 4), (1, 2), (-1_000_000, -1_000_000), (9, 9), (8, 8)])

    def test_interrupted_write_leaves_no_file(self):
        path = self.path("allaprt.mdb")

        def broken():
            yield make_airport("MKJP", 103.2, 72.1)
            raise RuntimeError("interrupted")

        with self.assertRaises(RuntimeError):
            writer.write_allaprt(path, broken())
        self.assertEqual(os.listdir(self.dir), [])

    def test_revision_file(self):
        path = self.path("slmrev.ini")
        keys = ("RevSLMAll", "RevSchdMain", "RevSchdFSrv", "RevStemAprt", "RevSLMData")
        writer.write_revisions(path, {k: f"v {k}" for k in keys})
        with open(path, encoding="utf-8", newline="") as stream:
            text = stream.read()
        self.assertEqual(text, "[RevSLM]\r\n" + "".join(f"{k}=v {k}\r\n" for k in keys))


class AirportSourceTest(unittest.TestCase):
    def test_selection_and_fields(self):
        with tempfile.TemporaryDirectory() as folder:
            source = os.path.join(folder, "airports.sqlite")
            with sqlite3.connect(source) as c:
                c.execute("CREATE TABLE airports (id INTEGER PRIMARY KEY, icao TEXT, name TEXT, "
                          "type TEXT, latitude REAL, longitude REAL, elevation_ft INTEGER, "
                          "country_code TEXT, city TEXT, updated_at TEXT, iata TEXT, "
                          "country TEXT)")
                c.execute("CREATE TABLE runways (id INTEGER PRIMARY KEY, airport_id INTEGER, "
                          "length_ft INTEGER)")
                c.executemany("INSERT INTO airports VALUES (?,?,?,?,?,?,?,?,?,?,?,?)", [
                    (1, "MKJP", "Norman Manley", "large_airport", 17.9, -76.8, 10, "JM",
                     "Kingston", "2026-02-16 17:00:00", "KIN", "Jamaica"),
                    (2, "00AA", "Ranch strip", "small_airport", 38.7, -101.5, 3435, "US",
                     "Leoti", "2026-02-16", None, "United States"),
                    (3, "EGLW", "Battersea Heliport", "heliport", 51.5, -0.2, 18, "GB",
                     "London", "2026-02-16", None, "United Kingdom"),
                    (4, "NSTU", "Pago Pago", "medium_airport", -14.3, -170.7, None, "AS",
                     None, "2026-02-16", None, "American Samoa"),
                ])
                c.executemany("INSERT INTO runways VALUES (?,?,?)",
                              [(1, 1, 8900), (2, 1, 5000), (3, 4, 10000)])
            result = airports.read_airports(source, {"MKJP"})
            self.assertEqual(airports.source_date(source), "2026-02-16")
        self.assertEqual([a.code for a in result], ["MKJP", "NSTU"])
        kingston, pago = result
        self.assertEqual((kingston.runways, kingston.longest, kingston.ils), (2, 8900, "1"))
        self.assertAlmostEqual(kingston.lon, 103.2)
        self.assertAlmostEqual(kingston.lat, 72.1)
        self.assertEqual((pago.elev, pago.city, pago.ils), (0, "", "0"))
        self.assertEqual((kingston.iata, kingston.country_name), ("KIN", "Jamaica"))
        self.assertEqual((pago.iata, pago.country_name), ("", "American Samoa"))
        self.assertAlmostEqual(pago.lon, 9.3)

    def test_ils_list_skips_header(self):
        with tempfile.NamedTemporaryFile("w", suffix=".txt", delete=False) as stream:
            stream.write("# Source: somewhere\n\nKJFK\nMKJP\n")
        try:
            self.assertEqual(airports.read_ils_list(stream.name), {"KJFK", "MKJP"})
        finally:
            os.remove(stream.name)


class StampTest(unittest.TestCase):
    def test_data_is_current_only_with_every_file_and_the_same_stamp(self):
        args = SimpleNamespace(detail="h", seed=1)
        with tempfile.TemporaryDirectory() as folder:
            self.assertFalse(skyloom_data.is_current(folder, args))
            for name in skyloom_data.OUTPUTS:
                os.makedirs(os.path.dirname(os.path.join(folder, name)), exist_ok=True)
                open(os.path.join(folder, name), "w").close()
            self.assertFalse(skyloom_data.is_current(folder, args), "no stamp yet")
            with open(os.path.join(folder, skyloom_data.STAMP), "w") as stream:
                stream.write(skyloom_data.stamp_text(args))
            self.assertTrue(skyloom_data.is_current(folder, args))
            self.assertFalse(skyloom_data.is_current(folder, SimpleNamespace(detail="f", seed=1)))
            os.remove(os.path.join(folder, skyloom_data.OUTPUTS[-1]))
            self.assertFalse(skyloom_data.is_current(folder, args))


class PaletteTest(unittest.TestCase):
    def setUp(self):
        self.colours = {code: (r, g, b) for code, r, g, b, _ in progdata.COLOURS}

    def test_zoom_box_shows_over_the_background(self):
        colours = self.colours
        xor = [a ^ b for a, b in zip(colours["MAPBG"], colours["ZOOM"])]
        contrast = sum(abs(a - b) for a, b in zip(xor, colours["MAPBG"]))
        self.assertGreater(contrast, 300)

    def test_every_layer_reads_on_the_background(self):
        # Lines and dots one pixel wide need more than the 4.5:1 of text: boundaries at 4.9:1
        # were faint on the map.
        for code in ("CENTRE", "COAST", "RIVER", "IBOUND", "APALL", "APDEST", "ACSYMB"):
            with self.subTest(code):
                self.assertGreaterEqual(palette.contrast_ratio(self.colours[code],
                                                               self.colours["MAPBG"]), 6.0)

    def test_close_up_layers_stand_apart(self):
        # Rivers and boundaries cross each other everywhere in a close-up; a destination is
        # one of all airports drawn again, and must show as such.
        pairs = (("RIVER", "IBOUND"), ("APALL", "APDEST"))
        for a, b in pairs:
            with self.subTest(f"{a} {b}"):
                distance = sum((x - y) ** 2 for x, y in zip(self.colours[a], self.colours[b]))
                self.assertGreater(distance ** 0.5, 100)


if __name__ == "__main__":
    unittest.main()
