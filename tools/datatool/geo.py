"""Map coordinates, the detail tile grid and the cutting of polylines into tiles.

Map longitude = longitude + 180 (0..360), map latitude = 90 - latitude (0 at the North Pole).
Map tables store both as whole micro-degrees; a record with Lon = -1,000,000 separates lines.
"""

import subprocess
import tempfile
from array import array

SCALE = 1_000_000
SEPARATOR = -1_000_000
TILE_LETTERS = "ACEGIKMOQ"
LON_BAND = 40
LAT_BAND = 20


def map_lon(lon):
    """Map longitude in degrees; keeps 0 and 360 apart so that lines ending on 180 W or 180 E
    stay on their own side of the seam."""
    x = lon + 180.0
    while x > 360.0:
        x -= 360.0
    while x < 0.0:
        x += 360.0
    return x


def map_lat(lat):
    return 90.0 - lat


def to_stored(degrees):
    return round(degrees * SCALE)


def bands(value, width, count=9):
    """Indexes of the bands that hold a stored value; a value on a band limit is in both."""
    step = width * SCALE
    if value < 0 or value > step * count:
        return ()
    index = value // step
    if value == index * step:
        if index == 0:
            return (0,)
        if index == count:
            return (count - 1,)
        return (index - 1, index)
    return (index,)


def tile_code(lon_index, lat_index):
    return TILE_LETTERS[lon_index] + TILE_LETTERS[lat_index]


def all_tile_codes():
    return [tile_code(i, j) for i in range(9) for j in range(9)]


def tiles_of_point(x, y):
    return [(i, j) for i in bands(x, LON_BAND) for j in bands(y, LAT_BAND)]


def split_at_seam(points):
    """Splits a line where it jumps across map longitude 0/360, so that no segment spans the map."""
    pieces = []
    start = 0
    half = 180 * SCALE
    for k in range(1, len(points)):
        if abs(points[k][0] - points[k - 1][0]) > half:
            pieces.append(points[start:k])
            start = k
    pieces.append(points[start:])
    return [piece for piece in pieces if len(piece) >= 2]


def cut_line(points, inside):
    """The pieces of a line that a tile needs: every point inside the tile and every point next
    to one. The outside neighbours let a line reach the tile edge, and the neighbouring tile's
    piece overlaps it, so a view spanning both tiles shows the line without a gap. Pieces of
    fewer than two points draw nothing and are dropped."""
    n = len(points)
    flags = [inside(p) for p in points]
    pieces = []
    current = []
    previous_kept = -2
    for k in range(n):
        keep = flags[k] or (k > 0 and flags[k - 1]) or (k + 1 < n and flags[k + 1])
        if not keep:
            continue
        if k != previous_kept + 1 and current:
            pieces.append(current)
            current = []
        current.append(points[k])
        previous_kept = k
    if current:
        pieces.append(current)
    return [piece for piece in pieces if len(piece) >= 2]


class PointTable:
    """Points of one map table in stored order, with separators between lines."""

    def __init__(self):
        self.lon = array("i")
        self.lat = array("i")
        self.lines = 0

    def add_line(self, points):
        if self.lines:
            self.lon.append(SEPARATOR)
            self.lat.append(SEPARATOR)
        for x, y in points:
            self.lon.append(x)
            self.lat.append(y)
        self.lines += 1

    def points(self):
        """Number of points, separators excluded."""
        return len(self.lon) - max(self.lines - 1, 0)

    def rows(self):
        return zip(self.lon, self.lat)


def _inner_band(low, high, width, count=9):
    """The band whose inside (its limits excluded) holds low..high, or None."""
    step = width * SCALE
    index = low // step
    if low <= index * step or high >= (index + 1) * step or not 0 <= index < count:
        return None
    return index


def _inner_tile(points):
    """The tile whose inside holds every point of a line, or None."""
    xs, ys = zip(*points)
    i = _inner_band(min(xs), max(xs), LON_BAND)
    j = _inner_band(min(ys), max(ys), LAT_BAND) if i is not None else None
    return None if j is None else (i, j)


class TileSet:
    """The detail tables of one layer, keyed by tile code; tiles without data stay absent."""

    def __init__(self):
        self.tables = {}

    def add_line(self, points):
        single = _inner_tile(points)
        if single is None:
            self.add_cut_line(points)
        elif len(points) >= 2:
            # Most lines lie inside one tile, away from its limits: all of the line is its piece.
            self.tables.setdefault(tile_code(*single), PointTable()).add_line(points)

    def add_cut_line(self, points):
        """The pieces of a line for every tile it touches."""
        touched = set()
        for x, y in points:
            touched.update(tiles_of_point(x, y))
        for i, j in sorted(touched):
            lo_x, hi_x = i * LON_BAND * SCALE, (i + 1) * LON_BAND * SCALE
            lo_y, hi_y = j * LAT_BAND * SCALE, (j + 1) * LAT_BAND * SCALE

            def inside(p, lo_x=lo_x, hi_x=hi_x, lo_y=lo_y, hi_y=hi_y):
                return lo_x <= p[0] <= hi_x and lo_y <= p[1] <= hi_y

            for piece in cut_line(points, inside):
                self.tables.setdefault(tile_code(i, j), PointTable()).add_line(piece)

    def points(self):
        return sum(table.points() for table in self.tables.values())


def parse_polylines(lines):
    """Polylines of GMT's multi-segment text ('>' headers, 'lon lat' rows) in stored units."""
    current = []
    for line in lines:
        line = line.strip()
        if not line or line.startswith("#"):
            continue
        if line.startswith(">"):
            if current:
                yield current
            current = []
            continue
        fields = line.split()
        lon, lat = float(fields[0]), float(fields[1])
        current.append((to_stored(map_lon(lon)), to_stored(map_lat(lat))))
    if current:
        yield current


# The world table: the sea shoreline of every size (all islands, however small) and the lakes
# of at least 500 km² with their islands (GSHHG levels 2 to 4). GSHHG's many small lakes and
# ponds would make Canada and Finland a solid clutter at world scale. The detail tiles keep
# every feature.
WORLD_SELECTIONS = ("-A0/1/1", "-A500/2/4")


def gmt_command(layer, resolution, selection=None):
    """The gmt coast command for one layer over the whole globe; selection is an -A option
    (minimum area in km², levels) or None for every feature."""
    option = {"coast": ["-W"], "river": ["-Ia"], "ibound": ["-N1"]}[layer]
    area = [selection] if selection else []
    return ["gmt", "coast", "-R-180/180/-90/90", f"-D{resolution}", *area, *option, "-M"]


def gmt_lines(layer, resolution, selection=None):
    """Runs gmt coast over the whole globe and yields its output lines."""
    command = gmt_command(layer, resolution, selection)
    # GMT leaves a gmt.history in its working folder; keep that out of the user's tree.
    with tempfile.TemporaryDirectory() as scratch, \
            subprocess.Popen(command, stdout=subprocess.PIPE, text=True, cwd=scratch) as process:
        yield from process.stdout
    if process.returncode != 0:
        raise RuntimeError(f"{' '.join(command)} failed with exit code {process.returncode}")


def _add_lines(target, polylines):
    # Lines that jump across the 0/360 seam are split, so no segment spans the whole map.
    for line in polylines:
        for piece in split_at_seam(line):
            target.add_line(piece)
    return target


def world_lines(resolution):
    """The output lines of gmt coast for the world table, one selection after the other."""
    for selection in WORLD_SELECTIONS:
        yield from gmt_lines("coast", resolution, selection)


def world_table(polylines):
    return _add_lines(PointTable(), polylines)


def detail_tiles(polylines):
    return _add_lines(TileSet(), polylines)
