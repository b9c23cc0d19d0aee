#!/usr/bin/env python3
"""Writes the seed inputs of the fuzz targets into fuzz/corpus/.

settings/: three lines (section, key, value) and then the bytes of a settings file, in the
encodings and line forms the parser reads.
data/: small SQLite files with every table the program reads in one file (each data file of
the program folder is this file), valid and damaged.

Files found later by fuzzing (regression-*) are kept; the seeds are written anew.
"""

import os
import sqlite3
import tempfile

CORPUS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus")

SETTINGS_FILE = (
    "[SplashWindow]\r\nSecondsToShow=2\r\n\r\n"
    "[MainWindow]\r\nSave=1\r\nState=0\r\nPosition=3675,6795\r\nSize=10410,7650\r\n\r\n"
    "[Fonts]\r\nLowResolution=DejaVu Sans,7\r\nHighResolution=DejaVu Sans,8\r\n\r\n"
    "[Colors]\r\nMapBackground=14,30,52\r\nCoastline=178,206,186\r\n\r\n"
    "[FlightColors]\r\nCSH=255,196,61\r\nISL=72,219,196\r\n"
)

ODD_FILE = (
    b"Orphan=above every section\n"
    b"; a comment=with an equals sign\n"
    b"[ Colors ]\n"
    b"  coastline  =  \"178,206,186\"  \n"
    b"Quoted='single'\n"
    b"Empty=\n"
    b"NoEquals\n"
    b"ShowAirport=0\x1a\r\n"
    b"Caf\xe9=latin-1 name\n"
    b"Stra\xc3\x9fe=utf-8 name\n"
    b"[colors]\n"
    b"Coastline=second section, never read\n"
    b"[]\n"
    b"=no name\n"
    b"[Last]\r"
    b"Key=unterminated"
)


def write(folder, name, data):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as stream:
        stream.write(data)


def settings_seeds():
    folder = os.path.join(CORPUS, "settings")

    def seed(name, section, key, value, file_bytes):
        header = "\n".join((section, key, value)).encode("utf-8") + b"\n"
        write(folder, name, header + file_bytes)

    text = SETTINGS_FILE.encode("utf-8")
    seed("change-key", "MainWindow", "Size", "12000,9000", text)
    seed("new-key", "Colors", "River", "74,144,214", text)
    seed("new-section", "Windows", "Save", "1", text)
    seed("same-value", "SplashWindow", "SecondsToShow", "2", text)
    seed("empty-file", "Windows", "Save", "0", b"")
    seed("one-line", "colors", "Coastline", "1,2,3", b"[Colors]")
    seed("utf8-bom", "Fonts", "HighResolution", "Nimbus Sans [urw],9",
         b"\xef\xbb\xbf" + text)
    seed("utf16-le", "Colors", "Coastline", "1,2,3",
         b"\xff\xfe" + SETTINGS_FILE.encode("utf-16-le"))
    seed("utf16-be", "Städte", "Zürich", "ja", b"\xfe\xff" + SETTINGS_FILE.encode("utf-16-be"))
    seed("odd-lines", " colors ", "COASTLINE ", " 'quoted' ", ODD_FILE)
    seed("latin1-key", "Colors", "Café", "é", ODD_FILE)
    seed("unusable-key", "Colors", ";comment", "x", ODD_FILE)
    seed("line-break", "Colors", "Coastline", "a\rb", ODD_FILE)


AIRPORT_COLUMNS = ("AP TEXT, AP_Name TEXT, AP_City TEXT, AP_Lon REAL, AP_Lat REAL, "
                   "AP_Elev INTEGER, AP_RwyNr INTEGER, AP_RwyMaxL INTEGER, AP_ILS TEXT")
STOPS = ", ".join(f"Flit_Stop{i} TEXT" for i in range(1, 11))

# Index names carry their table's name where two tables of the program's files share one
# (SQLite keeps one namespace per file); the store accepts that form.
SCHEMA = f"""
CREATE TABLE col (Col TEXT, Col_R INTEGER, Col_G INTEGER, Col_B INTEGER, Col_Entry TEXT);
CREATE INDEX colcode ON col (Col);
CREATE TABLE fon (Fon TEXT, Fon_Name TEXT, Fon_Size INTEGER, Fon_Entry TEXT);
CREATE INDEX foncode ON fon (Fon);
CREATE TABLE reg (Reg TEXT, Reg_Name TEXT, Reg_Sort INTEGER, Reg_FromLon REAL,
                  Reg_FromLat REAL, Reg_ToLon REAL, Reg_ToLat REAL);
CREATE INDEX reg_sort ON reg (Reg_Sort);
CREATE TABLE fsrv (FSrv TEXT, FSrv_Sort INTEGER, FSrv_LiNr TEXT, FSrv_Name TEXT,
                   FSrv_R INTEGER, FSrv_G INTEGER, FSrv_B INTEGER);
CREATE INDEX fsrv_sort ON fsrv (FSrv_Sort);
CREATE TABLE dest ({AIRPORT_COLUMNS});
CREATE INDEX dest_aprt ON dest (AP);
CREATE TABLE allaprt ({AIRPORT_COLUMNS});
CREATE INDEX allaprt_aprt ON allaprt (AP);
CREATE TABLE flit (Flit TEXT, Flit_FSrv TEXT, Flit_2015 TEXT, Flit_Seq INTEGER,
                   Flit_Dep TEXT, {STOPS}, Flit_Arr TEXT);
CREATE INDEX flit_fsrv ON flit (Flit_FSrv, Flit_Seq);
CREATE UNIQUE INDEX flituni ON flit (Flit_2015);
CREATE TABLE wcl (Lon INTEGER, Lat INTEGER);
CREATE TABLE wdb2IC (Lon INTEGER, Lat INTEGER);
"""

COLOURS = [("MAPBG", 14, 30, 52, "MapBackground"), ("ZOOM", 255, 255, 255, "ZoomBox"),
           ("CENTRE", 255, 92, 92, "CentreMark"), ("COAST", 178, 206, 186, "Coastline"),
           ("RIVER", 74, 144, 214, "River"), ("IBOUND", 150, 132, 170, "IntBoundary"),
           ("APALL", 108, 128, 150, "AllAirports"), ("APDEST", 255, 236, 160, "Destinations"),
           ("ACSYMB", 255, 255, 255, "AircraftSymbol")]
AIRPORTS = [("VMH", "Velmora Harbour", "Velmora", 103.5, 41.2, 12, 2, 3200, "Y"),
            ("PRT", "Port Ronne", "Ronne", 110.25, 38.75, 340, 1, 2100, None),
            ("NRK", "Narek", "Narek", 95.0, 52.5, 1020, 3, 3900, "Y")]
FLIGHTS = [("VM101", "EX", "EX101", 1, "VMH", "PRT", None, None, None, None, None, None,
            None, None, None, "NRK"),
           ("VM202", "RG", "RG202", 2, "PRT", *([None] * 10), "VMH"),
           ("VM303", "EX", "EX303", 3, "NRK", "VMH", *([None] * 9), "PRT")]
# Degrees x 1,000,000 in map degrees; -1,000,000 separates lines.
POINTS = [(-1000000, -1000000), (283500000, 48800000), (283600000, 48900000),
          (283700000, 48850000), (-1000000, -1000000), (100000000, 40000000),
          (100500000, 40200000), (2147483647, -2147483648), (None, 5), ("text", b"blob")]


def build_database(path, extra_sql=""):
    connection = sqlite3.connect(path)
    connection.execute("PRAGMA page_size=512")
    connection.execute("PRAGMA journal_mode=OFF")
    connection.executescript(SCHEMA)
    connection.executemany("INSERT INTO col VALUES (?,?,?,?,?)", COLOURS)
    connection.executemany("INSERT INTO fon VALUES (?,?,?,?)",
                           [("LORES", "DejaVu Sans", 7, "LowResolution"),
                            ("HIRES", "DejaVu Sans", 8, "HighResolution")])
    connection.executemany("INSERT INTO reg VALUES (?,?,?,?,?,?,?)",
                           [("EUR", "Europe", 1, 155.0, 18.0, 225.0, 56.0),
                            ("PAC", "Pacific Ocean", 2, 300.0, 30.0, 70.0, 140.0),
                            ("TINY", "Odd", 3, 1e308, -1e308, float("inf"), None)])
    connection.executemany("INSERT INTO fsrv VALUES (?,?,?,?,?,?,?)",
                           [("EX", 1, "12", "Express", 255, 196, 61),
                            ("RG", 2, "7", "Regional", 72, 219, 196),
                            ("CH", 3, "30", "Charter", 999, -5, None)])
    connection.executemany(f"INSERT INTO dest VALUES ({','.join('?' * 9)})", AIRPORTS)
    connection.executemany(f"INSERT INTO allaprt VALUES ({','.join('?' * 9)})", AIRPORTS)
    connection.executemany(f"INSERT INTO flit VALUES ({','.join('?' * 16)})", FLIGHTS)
    connection.executemany("INSERT INTO wcl VALUES (?,?)", POINTS)
    connection.executemany("INSERT INTO wdb2IC VALUES (?,?)", POINTS[:4])
    if extra_sql:
        connection.executescript(extra_sql)
    connection.commit()
    connection.execute("VACUUM")
    connection.close()
    with open(path, "rb") as stream:
        return stream.read()


def data_seeds():
    folder = os.path.join(CORPUS, "data")
    with tempfile.TemporaryDirectory() as work:
        def database(name, extra_sql=""):
            path = os.path.join(work, name + ".mdb")
            return build_database(path, extra_sql)

        valid = database("valid")
        write(folder, "valid", valid)
        write(folder, "no-flight-index", database("no-index", "DROP INDEX flituni;"))
        write(folder, "no-field", database("no-field", "ALTER TABLE col DROP COLUMN Col_Entry;"))
        write(folder, "unusable-keys", database(
            "keys", "UPDATE col SET Col_Entry = '[sec]' WHERE Col = 'ZOOM';"
                    "UPDATE fsrv SET FSrv = NULL WHERE FSrv = 'CH';"))
        write(folder, "wal-header", valid[:18] + b"\x02\x02" + valid[20:])

    page = 512
    write(folder, "cut-in-half", valid[:len(valid) // 2])
    write(folder, "first-page-only", valid[:page])
    write(folder, "page-zeroed", valid[:3 * page] + bytes(page) + valid[4 * page:])
    write(folder, "bad-page-size", valid[:16] + b"\x00\x03" + valid[18:])
    write(folder, "not-a-database", b"This is a text file, not a database.\n")
    write(folder, "empty", b"")


def main():
    settings_seeds()
    data_seeds()


if __name__ == "__main__":
    main()
