#!/usr/bin/env python3
"""Extracts the ICAO codes of airports with an ILS from FlightGear's navigation data.

The data lies in Debian's flightgear-data-base package (1.3 GB), which the project does not
install; run this once by hand after `apt-get install flightgear-data-base` and commit the list.

    python3 tools/ils/extract-ils.py > tools/ils/ils-airports.txt
"""

import argparse
import gzip
import re
import subprocess
import sys

DEFAULT_NAV_DAT = "/usr/share/games/flightgear/Navaids/nav.dat.gz"
PACKAGE = "flightgear-data-base"
# Row types 4 and 5 are localizers (with and without glide slope); the airport stands in field 9.
LOCALIZER_TYPES = {"4", "5"}
ICAO = re.compile(r"[A-Z]{4}")


def package_version():
    try:
        result = subprocess.run(["dpkg-query", "-W", "-f=${Version}", PACKAGE],
                                capture_output=True, text=True, check=True)
        return result.stdout.strip()
    except (OSError, subprocess.CalledProcessError):
        return "unknown"


def ils_airports(lines):
    codes = set()
    for line in lines:
        fields = line.split()
        if len(fields) >= 9 and fields[0] in LOCALIZER_TYPES and ICAO.fullmatch(fields[8]):
            codes.add(fields[8])
    return sorted(codes)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("nav_dat", nargs="?", default=DEFAULT_NAV_DAT)
    args = parser.parse_args()
    with gzip.open(args.nav_dat, "rt", encoding="latin-1") as stream:
        lines = stream.readlines()
    cycle = lines[1].split(".  Copyright")[0].strip() if len(lines) > 1 else "unknown"
    codes = ils_airports(lines)
    out = sys.stdout
    out.write("# Airports with an instrument landing system (ILS localizer), by ICAO code.\n")
    out.write(f"# Source: FlightGear navigation data, Navaids/nav.dat.gz of the Debian package "
              f"{PACKAGE} {package_version()}\n")
    out.write(f"# Data: {cycle}\n")
    out.write("# Licence: GNU General Public License, version 2 or later (as stated in nav.dat)\n")
    out.write(f"# Extracted by tools/ils/extract-ils.py: rows of type 4 and 5, four-letter codes; "
              f"{len(codes)} airports\n")
    for code in codes:
        out.write(code + "\n")


if __name__ == "__main__":
    main()
