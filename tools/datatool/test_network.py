import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import geo  # noqa: E402
import network  # noqa: E402
from airports import Airport  # noqa: E402
from prng import Rng  # noqa: E402

# The airports the plans name, at their real positions (longitude, latitude).
NAMED = {
    "MKJP": (-76.79, 17.94), "MKJS": (-77.91, 18.50), "TNCM": (-63.11, 18.04),
    "TBPB": (-59.49, 13.07), "TFFR": (-61.53, 16.27), "KMIA": (-80.29, 25.80),
    "TXKF": (-64.68, 32.36), "LPPD": (-25.70, 37.74), "GVAC": (-22.95, 16.74),
    "KLAX": (-118.41, 33.94), "PHNL": (-157.93, 21.32), "NFFN": (177.44, -17.76),
    "EDDF": (8.57, 50.03), "OMDB": (55.36, 25.25), "PANC": (-149.99, 61.17),
    "CYVR": (-123.18, 49.19),
}


def country(lon, lat):
    """A rough stand-in for the countries the plans filter by."""
    if -92.5 <= lon <= -77 and 7 <= lat <= 21.7:
        return "PA"
    if -65.2 <= lon <= -59.3 and 10.5 <= lat <= 18.9:
        return "GP"
    if -86 <= lon <= -68 and 17 <= lat <= 27.5:
        return "CU"
    if -125 <= lon <= -66 and 25 <= lat <= 55:
        return "US"
    if (lon >= 140 or lon <= -130) and -48 <= lat <= 24:
        return "FJ"
    if 60 <= lon <= 150 and -10 <= lat <= 46:
        return "CN"
    return "XX"


def airport(code, lon, lat, kind=network.LARGE, longest=11000):
    return Airport(code=code, name=f"Airport {code}", city=f"City {code}",
                   lon=geo.map_lon(lon), lat=geo.map_lat(lat), elev=10, runways=2,
                   longest=longest, ils="1", kind=kind, country=country(lon, lat))


# Where the listed long-haul airports are placed: (west, south, columns) of a 2-degree grid.
LISTS = [(network.MAJOR_NORTH_AMERICA, -120, 30, 12), (network.MAJOR_SOUTH_AMERICA, -75, -30, 6),
         (network.MAJOR_EUROPE, -8, 40, 10), (network.MAJOR_AFRICA, -15, -30, 5),
         (network.MAJOR_ASIA, 70, 0, 10), (network.CARGO_HUBS, 100, 10, 6),
         (network.RESORTS, -80, 12, 6)]


def small_world():
    """The named and listed airports, large airports on a coarse world grid and a finer mix
    of kinds in the Caribbean."""
    result = [airport(code, lon, lat) for code, (lon, lat) in NAMED.items()]
    placed = set(NAMED)
    for listed, west, south, columns in LISTS:
        for k, code in enumerate(listed):
            if code not in placed:
                placed.add(code)
                result.append(airport(code, west + 2 * (k % columns), south + 4 * (k // columns)))
    n = 0
    for lon in range(-178, 180, 7):
        for lat in range(-45, 66, 5):
            n += 1
            result.append(airport(f"G{n:03d}", lon + 0.5, lat + 0.5))
    kinds = (network.LARGE, network.MEDIUM, network.SMALL)
    for i in range(30):
        for j in range(20):
            n += 1
            lon, lat = -88 + i * 1.0, 10 + j * 0.9
            result.append(airport(f"C{n:03d}", lon, lat, kinds[(i + j) % 3], 3000 + 300 * j))
    return result


def round_trips(flights):
    """The program's round-trip scan over a service's flights in schedule order: a run of
    flights each leaving where the previous one arrived and ending where the first left, or
    one flight that lands where it took off. Returns the trips and the flights left over."""
    trips, left, chain = [], [], []
    for f in flights:
        if f.departure == f.arrival:
            left += chain
            chain = []
            trips.append([f])
        elif chain and f.departure == chain[-1].arrival:
            chain.append(f)
            if f.arrival == chain[0].departure:
                trips.append(chain)
                chain = []
        else:
            left += chain
            chain = [f]
    return trips, left + chain


class NetworkTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.world = small_world()
        cls.net = network.build_network(cls.world, seed=7)

    def by_service(self):
        result = {}
        for f in self.net.flights:
            result.setdefault(f.service, []).append(f)
        return result

    def test_services_and_colours(self):
        services = self.net.services
        self.assertTrue(8 <= len(services) <= 14)
        self.assertEqual(len({s.colour for s in services}), len(services))
        self.assertEqual([s.sort for s in services], list(range(1, len(services) + 1)))
        self.assertEqual(len({s.code for s in services}), len(services))
        for s in services:
            self.assertTrue(all(0 <= c <= 255 for c in s.colour))

    def test_schedule_order_keeps_round_trips_together(self):
        for code, flights in self.by_service().items():
            with self.subTest(code):
                self.assertEqual([f.seq for f in flights], list(range(1, len(flights) + 1)))
                trips, left = round_trips(flights)
                self.assertEqual(left, [], "every flight belongs to a round trip")
                for trip in trips:
                    numbers = [int(f.number[3:]) for f in trip]
                    self.assertEqual(numbers, list(range(numbers[0], numbers[0] + len(trip))))
                    if len(trip) == 2:
                        self.assertEqual(trip[1].route, tuple(reversed(trip[0].route)))
        sizes = {len(t) for flights in self.by_service().values()
                 for t in round_trips(flights)[0]}
        self.assertTrue({1, 2, 3} <= sizes, "circles, out and back, and triangles")

    def test_keys_and_flight_numbers_are_unique(self):
        keys = [f.key for f in self.net.flights]
        numbers = [f.number for f in self.net.flights]
        self.assertEqual(len(set(keys)), len(keys))
        self.assertEqual(len(set(numbers)), len(numbers))
        self.assertTrue(all(n.startswith("VM ") for n in numbers))

    def test_routes_use_destinations_and_at_most_ten_stopovers(self):
        dest = {a.code for a in self.net.destinations}
        for f in self.net.flights:
            self.assertLessEqual(len(f.stops), network.MAX_STOPS)
            self.assertTrue(set(f.route) <= dest, f.route)
        stops = [len(f.stops) for f in self.net.flights]
        self.assertEqual(max(stops), network.MAX_STOPS)
        self.assertGreater(stops.count(0), len(stops) / 2, "most flights fly nonstop")

    def test_features_the_program_must_show(self):
        self.assertTrue(any(f.departure == f.arrival for f in self.net.flights))
        pacific = [f for f in self.net.flights if f.service == "PAC"]
        where = {a.code: a for a in self.net.destinations}
        crossing = [f for f in pacific
                    if any(abs(where[a].lon - where[b].lon) > 180
                           for a, b in zip(f.route, f.route[1:]))]
        self.assertTrue(crossing, "a Pacific flight crosses the 180° meridian")

    def test_same_seed_same_network(self):
        again = network.build_network(self.world, seed=7)
        self.assertEqual(again.flights, self.net.flights)
        self.assertEqual(again.destinations, self.net.destinations)
        other = network.build_network(self.world, seed=8)
        self.assertNotEqual(other.flights, self.net.flights)

    def test_missing_named_airport_is_an_error(self):
        world = [a for a in self.world if a.code != network.HUB]
        with self.assertRaises(KeyError):
            network.build_network(world)


class ScheduleTest(unittest.TestCase):
    def test_route_longer_than_ten_stopovers_is_refused(self):
        schedule = network.Schedule(network.Service("X", "10", "X", (1, 2, 3), 1), 100)
        schedule.round_trip([f"A{i}" for i in range(12)])  # ten stopovers fit
        with self.assertRaises(ValueError):
            schedule.one_way([f"A{i}" for i in range(13)])

    def test_flight_numbers_stay_in_the_service_block(self):
        schedule = network.Schedule(network.Service("X", "10", "X", (1, 2, 3), 1), 4)
        schedule.round_trip(["A", "B"], 2)
        self.assertEqual([f.number for f in schedule.flights],
                         ["VM 1000", "VM 1001", "VM 1002", "VM 1003"])
        with self.assertRaises(ValueError):
            schedule.one_way(["A", "A"])


class RngTest(unittest.TestCase):
    def test_splitmix64_reference_value(self):
        # The first output for seed 0 is the published SplitMix64 reference value, so the
        # generated data is the same wherever the tool runs.
        self.assertEqual(Rng(0).next64(), 0xE220A8397B1DCDAF)

    def test_ranges(self):
        rng = Rng(1)
        values = [rng.between(3, 5) for _ in range(200)]
        self.assertEqual(set(values), {3, 4, 5})
        self.assertEqual(sorted(rng.shuffled(range(10))), list(range(10)))
        self.assertTrue(all(0.0 <= rng.uniform() < 1.0 for _ in range(100)))


if __name__ == "__main__":
    unittest.main()
