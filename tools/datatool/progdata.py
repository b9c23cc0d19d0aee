"""The program's reference data: default colours, label fonts and predefined regions."""

import palette

# The default palette and why it looks so: palette.py.
COLOURS = palette.colour_rows(palette.DARK)

FONTS = [
    ("LORES", "DejaVu Sans", 7, "LowResolution"),
    ("HIRES", "DejaVu Sans", 8, "HighResolution"),
]


def _region(code, name, west, north, east, south):
    """A region from geographic bounds (degrees, east and north positive) in map degrees:
    map longitude = longitude + 180, map latitude = 90 - latitude."""
    return (code, name, float(west + 180), float(90 - north), float(east + 180),
            float(90 - south))


# In menu order: continents, the oceans, the Caribbean, then close-ups. The Pacific runs from
# 120° E to 110° W and so crosses map longitude 360 (its east edge lies below its west edge).
# The close-ups stay well inside 20 by 10 degrees, so that they open the detail maps in any
# usual window shape once the view is fitted to the window.
REGIONS = [
    _region("NAM", "North America", -170, 75, -50, 10),
    _region("CAM", "Central America", -118, 33, -76, 5),
    _region("SAM", "South America", -95, 15, -30, -57),
    _region("EUR", "Europe", -25, 72, 45, 34),
    _region("AFR", "Africa", -26, 38, 56, -36),
    _region("ASI", "Asia", 40, 75, 150, -12),
    _region("OCE", "Australia and Oceania", 110, 5, 180, -50),
    _region("NAT", "North Atlantic", -80, 66, 0, 15),
    _region("PAC", "Pacific Ocean", 120, 60, -110, -50),
    _region("CAR", "Caribbean", -90, 28, -58, 8),
    _region("GAN", "Greater Antilles and Bahamas", -86, 27.5, -64, 16.5),
    _region("LAN", "Lesser Antilles", -66, 18.8, -59, 10.2),
    _region("JAM", "Jamaica and Cayman Islands", -82.5, 20.5, -75.5, 16.5),
    _region("HAW", "Hawaiian Islands", -161, 23, -154, 18.5),
]
