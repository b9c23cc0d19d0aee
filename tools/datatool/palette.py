"""The map's palettes: the dark one the data tool writes as the data's own colours, and the
light and print ones the colour settings dialog offers beside it (src/dialogs/colorpresets.cpp
holds all three; test_palette checks that the two agree).

On one map every line layer, both airport layers, the centre mark and every flight service
must be told apart at a glance, by any two of them: CIEDE2000 at least 12 apart (rivers and a
service at 2.2, boundaries and another at 5.4 were mistaken for each other), and each must
read on the background: WCAG contrast at least 4.5:1. The colours were found by a small search
that moved the earlier palette as little as those two rules allow.
"""

import itertools
import math

# The rows of table col in order: code, then the settings key.
ROWS = [
    ("MAPBG", "MapBackground"),
    ("ZOOM", "ZoomBox"),
    ("CENTRE", "CentreMark"),
    ("COAST", "Coastline"),
    ("RIVER", "River"),
    ("IBOUND", "IntBoundary"),
    ("APALL", "AllAirports"),
    ("APDEST", "Destinations"),
    ("ACSYMB", "AircraftSymbol"),
]

# The layers that must stand apart from each other and from every service.
SEPARATED_ROWS = ("CENTRE", "COAST", "RIVER", "IBOUND", "APALL", "APDEST")
MIN_SEPARATION = 12.0
MIN_CONTRAST = 4.5

# A deep ocean under light lines; ZOOM is drawn by XOR, and white turns the navy into a light
# sand that stands out on water and land alike.
DARK = {
    "rows": {
        "MAPBG": (14, 30, 52),
        "ZOOM": (255, 255, 255),
        "CENTRE": (255, 112, 114),
        "COAST": (178, 206, 186),
        "RIVER": (79, 163, 241),
        "IBOUND": (218, 166, 199),
        "APALL": (149, 161, 182),
        "APDEST": (255, 221, 153),
        "ACSYMB": (255, 255, 255),
    },
    # The services in display order (table fsrv's FSrv_Sort).
    "services": [
        (254, 192, 36), (72, 219, 196), (253, 124, 80), (126, 211, 33), (133, 149, 255),
        (189, 140, 255), (255, 125, 210), (64, 200, 255), (236, 242, 149), (255, 88, 145),
        (255, 160, 64),
    ],
}

# Warm paper with dark inks of the same hues; the white zoom box turns it near black.
LIGHT = {
    "rows": {
        "MAPBG": (246, 243, 234),
        "ZOOM": (255, 255, 255),
        "CENTRE": (146, 82, 78),
        "COAST": (93, 108, 96),
        "RIVER": (39, 87, 138),
        "IBOUND": (119, 91, 109),
        "APALL": (81, 88, 100),
        "APDEST": (118, 101, 80),
        "ACSYMB": (34, 34, 34),
    },
    "services": [
        (132, 104, 3), (39, 120, 107), (135, 57, 27), (69, 116, 18), (49, 57, 105),
        (103, 77, 140), (148, 67, 127), (28, 111, 140), (110, 111, 65), (139, 45, 75),
        (140, 88, 35),
    ],
}

# White paper and darker lines still, for a printer's thinner ink.
PRINT = {
    "rows": {
        "MAPBG": (255, 255, 255),
        "ZOOM": (255, 255, 255),
        "CENTRE": (155, 39, 52),
        "COAST": (80, 92, 83),
        "RIVER": (23, 73, 115),
        "IBOUND": (96, 73, 80),
        "APALL": (67, 72, 81),
        "APDEST": (103, 86, 60),
        "ACSYMB": (0, 0, 0),
    },
    "services": [
        (118, 93, 1), (32, 98, 88), (113, 55, 36), (56, 94, 14), (54, 51, 111),
        (100, 77, 118), (141, 50, 118), (28, 95, 115), (106, 108, 66), (114, 38, 65),
        (113, 66, 4),
    ],
}

PALETTES = {"Dark": DARK, "Light": LIGHT, "Print": PRINT}


def colour_rows(palette):
    """Table col's rows: code, red, green, blue, settings key."""
    return [(code, *palette["rows"][code], key) for code, key in ROWS]


def _linear(value):
    value /= 255
    return value / 12.92 if value <= 0.04045 else ((value + 0.055) / 1.055) ** 2.4


def srgb_to_lab(rgb):
    """CIE L*a*b* of an sRGB colour (D65 white)."""
    r, g, b = (_linear(v) for v in rgb)
    x = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047
    y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b
    z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / 1.08883

    def f(t):
        return t ** (1 / 3) if t > (6 / 29) ** 3 else t / (3 * (6 / 29) ** 2) + 4 / 29

    fx, fy, fz = f(x), f(y), f(z)
    return 116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)


def ciede2000(lab1, lab2):
    """The CIEDE2000 colour difference of two L*a*b* colours (Sharma, Wu and Dalal 2005)."""
    l1, a1, b1 = lab1
    l2, a2, b2 = lab2
    mean_c = (math.hypot(a1, b1) + math.hypot(a2, b2)) / 2
    g = 0.5 * (1 - math.sqrt(mean_c ** 7 / (mean_c ** 7 + 25 ** 7)))
    a1, a2 = (1 + g) * a1, (1 + g) * a2
    c1, c2 = math.hypot(a1, b1), math.hypot(a2, b2)
    h1 = math.degrees(math.atan2(b1, a1)) % 360 if c1 else 0.0
    h2 = math.degrees(math.atan2(b2, a2)) % 360 if c2 else 0.0

    delta_l = l2 - l1
    delta_c = c2 - c1
    if c1 * c2 == 0:
        delta_h = 0.0
    elif abs(h2 - h1) <= 180:
        delta_h = h2 - h1
    else:
        delta_h = h2 - h1 - 360 if h2 > h1 else h2 - h1 + 360
    delta_big_h = 2 * math.sqrt(c1 * c2) * math.sin(math.radians(delta_h / 2))

    mean_l = (l1 + l2) / 2
    mean_c = (c1 + c2) / 2
    if c1 * c2 == 0:
        mean_h = h1 + h2
    elif abs(h1 - h2) <= 180:
        mean_h = (h1 + h2) / 2
    else:
        mean_h = (h1 + h2 + 360) / 2 if h1 + h2 < 360 else (h1 + h2 - 360) / 2

    t = (1 - 0.17 * math.cos(math.radians(mean_h - 30))
         + 0.24 * math.cos(math.radians(2 * mean_h))
         + 0.32 * math.cos(math.radians(3 * mean_h + 6))
         - 0.20 * math.cos(math.radians(4 * mean_h - 63)))
    rotation = 30 * math.exp(-(((mean_h - 275) / 25) ** 2))
    r_c = 2 * math.sqrt(mean_c ** 7 / (mean_c ** 7 + 25 ** 7))
    s_l = 1 + 0.015 * (mean_l - 50) ** 2 / math.sqrt(20 + (mean_l - 50) ** 2)
    s_c = 1 + 0.045 * mean_c
    s_h = 1 + 0.015 * mean_c * t
    r_t = -math.sin(math.radians(2 * rotation)) * r_c
    return math.sqrt((delta_l / s_l) ** 2 + (delta_c / s_c) ** 2 + (delta_big_h / s_h) ** 2
                     + r_t * (delta_c / s_c) * (delta_big_h / s_h))


def separation(rgb1, rgb2):
    return ciede2000(srgb_to_lab(rgb1), srgb_to_lab(rgb2))


def relative_luminance(rgb):
    red, green, blue = (_linear(v) for v in rgb)
    return 0.2126 * red + 0.7152 * green + 0.0722 * blue


def contrast_ratio(a, b):
    """WCAG's contrast ratio, 1 (none) to 21 (black on white)."""
    light, dark = sorted((relative_luminance(a), relative_luminance(b)), reverse=True)
    return (light + 0.05) / (dark + 0.05)


def separated_colours(palette):
    """{name: colour} of everything that must stand apart: the layers, then "service k"."""
    named = {code: palette["rows"][code] for code in SEPARATED_ROWS}
    for k, colour in enumerate(palette["services"], start=1):
        named[f"service {k}"] = colour
    return named


def closest_pairs(palette):
    """Every pair of separated colours with its CIEDE2000 distance, closest first."""
    named = separated_colours(palette)
    pairs = [(separation(named[a], named[b]), a, b)
             for a, b in itertools.combinations(named, 2)]
    return sorted(pairs)
