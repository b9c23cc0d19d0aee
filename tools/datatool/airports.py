"""All airports: OurAirports data from the pinned npm package, ILS flags from the committed list."""

import re
import sqlite3
from dataclasses import dataclass

import geo

AIRPORT_TYPES = ("large_airport", "medium_airport", "small_airport")
ICAO = re.compile(r"[A-Z]{4}")


@dataclass(frozen=True)
class Airport:
    code: str
    name: str
    city: str
    lon: float  # map degrees
    lat: float  # map degrees
    elev: int  # feet
    runways: int
    longest: int  # feet, 0 when unknown
    ils: str  # "1" or "0"
    kind: str  # OurAirports type, used only to pick destinations
    country: str  # country code, used to pick destinations
    iata: str = ""  # AP_IATA, "" when the airport has none
    country_name: str = ""  # AP_Country

    @property
    def longitude(self):
        return self.lon - 180.0

    @property
    def latitude(self):
        return 90.0 - self.lat


def read_ils_list(path):
    codes = set()
    with open(path, encoding="utf-8") as stream:
        for line in stream:
            line = line.strip()
            if line and not line.startswith("#"):
                codes.add(line)
    return codes


def read_airports(source_db, ils_codes):
    """Every large, medium and small airport with a four-letter ICAO code, sorted by code."""
    connection = sqlite3.connect(f"file:{source_db}?mode=ro", uri=True)
    try:
        placeholders = ",".join("?" for _ in AIRPORT_TYPES)
        query = f"""
            SELECT a.icao, a.name, a.city, a.longitude, a.latitude, a.elevation_ft, a.type,
                   a.country_code, a.iata, a.country, COUNT(r.id), MAX(r.length_ft)
            FROM airports a LEFT JOIN runways r ON r.airport_id = a.id
            WHERE a.type IN ({placeholders})
            GROUP BY a.id ORDER BY a.icao"""
        result = []
        for row in connection.execute(query, AIRPORT_TYPES):
            (code, name, city, lon, lat, elev, kind, country, iata, country_name, runways,
             longest) = row
            if not ICAO.fullmatch(code or ""):
                continue
            result.append(Airport(
                code=code, name=name or "", city=city or "",
                lon=geo.map_lon(lon), lat=geo.map_lat(lat),
                elev=int(elev or 0), runways=int(runways or 0), longest=int(longest or 0),
                ils="1" if code in ils_codes else "0", kind=kind, country=country or "",
                iata=iata or "", country_name=country_name or ""))
        return result
    finally:
        connection.close()


def source_date(source_db):
    """Date of the OurAirports snapshot in the package (its import time stamp)."""
    connection = sqlite3.connect(f"file:{source_db}?mode=ro", uri=True)
    try:
        (stamp,) = connection.execute("SELECT MAX(updated_at) FROM airports").fetchone()
        return (stamp or "unknown")[:10]
    finally:
        connection.close()
