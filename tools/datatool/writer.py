"""Writes the six SQLite databases and the revision file.

Each file is written under a temporary name next to its final place and renamed when it is
complete, so that an interrupted build never leaves a file that looks finished.
"""

import os
import sqlite3
from contextlib import contextmanager

import progdata
from network import MAX_STOPS

AIRPORT_COLUMNS = ("AP TEXT, AP_Name TEXT, AP_City TEXT, AP_Lon REAL, AP_Lat REAL, "
                   "AP_Elev INTEGER, AP_RwyNr INTEGER, AP_RwyMaxL INTEGER, AP_ILS TEXT, "
                   "AP_IATA TEXT, AP_Country TEXT")
STOP_FIELDS = [f"Flit_Stop{i}" for i in range(1, MAX_STOPS + 1)]


# The map files hold millions of points that the viewer reads table by table in stored order;
# large pages make that read a few percent faster (fewer pages to fetch and walk).
MAP_PAGE_SIZE = 65536


@contextmanager
def database(path, page_size=None):
    """A new database at a temporary name, renamed to `path` once the block has completed."""
    temporary = path + ".part"
    if os.path.exists(temporary):
        os.remove(temporary)
    connection = sqlite3.connect(temporary)
    if page_size:
        connection.execute(f"PRAGMA page_size={int(page_size)}")
    connection.execute("PRAGMA journal_mode=OFF")
    connection.execute("PRAGMA synchronous=OFF")
    try:
        yield connection
        connection.commit()
        connection.close()
    except BaseException:
        connection.close()
        os.remove(temporary)
        raise
    os.replace(temporary, path)


def airport_row(a):
    return (a.code, a.name, a.city, a.lon, a.lat, a.elev, a.runways, a.longest, a.ils, a.iata,
            a.country_name)


def write_airport_table(connection, table, airports):
    connection.execute(f"CREATE TABLE {table} ({AIRPORT_COLUMNS})")
    connection.executemany(f"INSERT INTO {table} VALUES (?,?,?,?,?,?,?,?,?,?,?)",
                           (airport_row(a) for a in airports))
    connection.execute(f"CREATE INDEX aprt ON {table} (AP)")


def write_allaprt(path, airports):
    with database(path) as connection:
        write_airport_table(connection, "allaprt", airports)


def flight_row(flight):
    stops = list(flight.stops) + [None] * (MAX_STOPS - len(flight.stops))
    return (flight.number, flight.service, flight.key, flight.seq, flight.departure, *stops,
            flight.arrival)


def write_vmadata(path, network):
    with database(path) as connection:
        connection.execute("CREATE TABLE fsrv (FSrv TEXT, FSrv_Sort INTEGER, FSrv_LiNr TEXT, "
                           "FSrv_Name TEXT, FSrv_R INTEGER, FSrv_G INTEGER, FSrv_B INTEGER)")
        connection.executemany("INSERT INTO fsrv VALUES (?,?,?,?,?,?,?)",
                               ((s.code, s.sort, s.line, s.name, *s.colour)
                                for s in network.services))
        connection.execute("CREATE INDEX sort ON fsrv (FSrv_Sort)")

        write_airport_table(connection, "dest", network.destinations)

        stops = ", ".join(f"{name} TEXT" for name in STOP_FIELDS)
        connection.execute(f"CREATE TABLE flit (Flit TEXT, Flit_FSrv TEXT, Flit_2015 TEXT, "
                           f"Flit_Seq INTEGER, Flit_Dep TEXT, {stops}, Flit_Arr TEXT)")
        marks = ",".join("?" * (6 + MAX_STOPS))
        connection.executemany(f"INSERT INTO flit VALUES ({marks})",
                               (flight_row(f) for f in network.flights))
        # SQLite keeps table and index names in one namespace, so index "fsrv" of table flit
        # is stored as "flit_fsrv", the form the program's store accepts for it.
        connection.execute("CREATE INDEX flit_fsrv ON flit (Flit_FSrv, Flit_Seq)")
        connection.execute("CREATE UNIQUE INDEX flituni ON flit (Flit_2015)")


def write_slmdata(path):
    with database(path) as connection:
        connection.execute("CREATE TABLE col (Col TEXT, Col_R INTEGER, Col_G INTEGER, "
                           "Col_B INTEGER, Col_Entry TEXT)")
        connection.executemany("INSERT INTO col VALUES (?,?,?,?,?)", progdata.COLOURS)
        connection.execute("CREATE INDEX colcode ON col (Col)")

        connection.execute("CREATE TABLE fon (Fon TEXT, Fon_Name TEXT, Fon_Size INTEGER, "
                           "Fon_Entry TEXT)")
        connection.executemany("INSERT INTO fon VALUES (?,?,?,?)", progdata.FONTS)
        connection.execute("CREATE INDEX foncode ON fon (Fon)")

        connection.execute("CREATE TABLE reg (Reg TEXT, Reg_Name TEXT, Reg_Sort INTEGER, "
                           "Reg_FromLon REAL, Reg_FromLat REAL, Reg_ToLon REAL, "
                           "Reg_ToLat REAL)")
        connection.executemany("INSERT INTO reg VALUES (?,?,?,?,?,?,?)",
                               ((code, name, sort, *bounds) for sort, (code, name, *bounds)
                                in enumerate(progdata.REGIONS, start=1)))
        connection.execute("CREATE INDEX sort ON reg (Reg_Sort)")


def write_point_table(connection, name, table):
    connection.execute(f"CREATE TABLE {name} (Lon INTEGER, Lat INTEGER)")
    connection.executemany(f"INSERT INTO {name} VALUES (?,?)", table.rows())


def write_map(path, tiles, world=None):
    """A map database: the world table "wcl" when given, and one "wdb2" table per tile."""
    with database(path, MAP_PAGE_SIZE) as connection:
        if world is not None:
            write_point_table(connection, "wcl", world)
        for code in sorted(tiles.tables):
            write_point_table(connection, "wdb2" + code, tiles.tables[code])


def write_revisions(path, revisions):
    """The revision file: section RevSLM with its five keys."""
    temporary = path + ".part"
    with open(temporary, "w", encoding="utf-8", newline="\r\n") as stream:
        stream.write("[RevSLM]\n")
        for key in ("RevSLMAll", "RevSchdMain", "RevSchdFSrv", "RevStemAprt", "RevSLMData"):
            stream.write(f"{key}={revisions[key]}\n")
    os.replace(temporary, path)
