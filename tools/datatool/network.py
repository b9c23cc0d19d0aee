"""The fictional Velmora Airways network, generated deterministically over real airports.

Home base is Kingston, Jamaica; regional services pick nearby airports with runways long
enough for their aircraft, long-haul services pick large airports and route far ones via
gateways. Every round trip stands as two consecutive flights, the return reversing the
outbound route, and chains of nonstop flights (A to B, B to C, C to A) follow each other in
schedule order; a few tours leave and arrive at the same airport.
"""

import math
from dataclasses import dataclass, field

import palette
from prng import Rng

DEFAULT_SEED = 20150101
MAX_STOPS = 10
HUB = "MKJP"

LARGE, MEDIUM, SMALL = "large_airport", "medium_airport", "small_airport"
KIND_RANK = {LARGE: 0, MEDIUM: 1, SMALL: 2}


@dataclass(frozen=True)
class Service:
    code: str
    line: str
    name: str
    colour: tuple
    sort: int


@dataclass(frozen=True)
class Flight:
    number: str
    service: str
    key: str
    seq: int
    route: tuple  # departure, stopovers…, arrival

    @property
    def departure(self):
        return self.route[0]

    @property
    def stops(self):
        return self.route[1:-1]

    @property
    def arrival(self):
        return self.route[-1]


@dataclass
class Network:
    services: list
    destinations: list  # Airport records, sorted by code
    flights: list = field(default_factory=list)


def distance_km(a, b):
    """Great-circle distance between two airports."""
    lat1, lat2 = math.radians(a.latitude), math.radians(b.latitude)
    dlat = lat2 - lat1
    dlon = math.radians(a.longitude - b.longitude)
    h = math.sin(dlat / 2) ** 2 + math.cos(lat1) * math.cos(lat2) * math.sin(dlon / 2) ** 2
    return 2 * 6371.0 * math.asin(min(1.0, math.sqrt(h)))


def in_area(airport, area):
    """area = (west, east, south, north) in degrees; west > east crosses the 180° meridian."""
    west, east, south, north = area
    lon, lat = airport.longitude, airport.latitude
    if not south <= lat <= north:
        return False
    if west <= east:
        return west <= lon <= east
    return lon >= west or lon <= east


class Schedule:
    """The flights of one service in schedule order, numbered from the service's block."""

    def __init__(self, service, capacity):
        self.service = service
        self.first = int(service.line) * 100
        self.capacity = capacity
        self.flights = []
        self.next_number = self.first

    def _add(self, route, number):
        if len(route) < 2 or len(route) - 2 > MAX_STOPS:
            raise ValueError(f"route {route} has no place in a flight record")
        seq = len(self.flights) + 1
        key = f"2015-{self.service.code}-{seq:04d}"
        self.flights.append(Flight(f"VM {number}", self.service.code, key, seq, tuple(route)))

    def _numbers(self, count):
        numbers = list(range(self.next_number, self.next_number + count))
        self.next_number += count
        if self.next_number > self.first + self.capacity:
            raise ValueError(f"service {self.service.code} runs out of flight numbers")
        return numbers

    def round_trip(self, route, times=1):
        """Outbound and return, consecutive, `times` over (one rotation per frequency)."""
        for _ in range(times):
            outbound, back = self._numbers(2)
            self._add(route, outbound)
            self._add(list(reversed(route)), back)

    def chain(self, airports, times=1):
        """A round trip of several flights: airports[0] to [1], [1] to [2], … and back to
        [0], each flight nonstop, consecutive in the schedule."""
        for _ in range(times):
            numbers = self._numbers(len(airports))
            for k, number in enumerate(numbers):
                self._add([airports[k], airports[(k + 1) % len(airports)]], number)

    def one_way(self, route, times=1):
        for _ in range(times):
            (number,) = self._numbers(1)
            self._add(route, number)


class NetworkBuilder:
    def __init__(self, airports, seed=DEFAULT_SEED):
        self.by_code = {a.code: a for a in airports}
        self.airports = sorted(airports, key=lambda a: a.code)
        self.rng = Rng(seed)
        self.used = {}
        self.services = []
        self.schedules = []

    def airport(self, code):
        airport = self.by_code.get(code)
        if airport is None:
            raise KeyError(f"airport {code} is missing from the airport data")
        self.used[code] = airport
        return airport

    def pick(self, areas, count, kinds=(LARGE, MEDIUM), min_runway=6000, spacing_km=100,
             countries=None, listed=None):
        """Up to `count` new destinations in the areas (or among the listed codes): larger
        airports first, shuffled within each kind, at least `spacing_km` from each other and
        from destinations already taken, one per city."""
        taken = list(self.used.values())
        cities = {(a.country, a.city) for a in taken if a.city}
        pool = self.airports if listed is None else \
            [self.by_code[c] for c in sorted(set(listed)) if c in self.by_code]
        candidates = [a for a in pool
                      if a.kind in kinds and a.longest >= min_runway and a.code not in self.used
                      and any(in_area(a, area) for area in areas)
                      and (countries is None or a.country in countries)]
        ordered = []
        for kind in sorted(kinds, key=KIND_RANK.get):
            ordered += self.rng.shuffled([a for a in candidates if a.kind == kind])
        chosen = []
        for airport in ordered:
            if len(chosen) == count:
                break
            if airport.city and (airport.country, airport.city) in cities:
                continue
            if any(distance_km(airport, other) < spacing_km for other in taken + chosen):
                continue
            chosen.append(airport)
            if airport.city:
                cities.add((airport.country, airport.city))
        for airport in chosen:
            self.used[airport.code] = airport
        return chosen

    def service(self, code, line, name, colour, capacity=1000):
        service = Service(code, line, name, colour, len(self.services) + 1)
        self.services.append(service)
        schedule = Schedule(service, capacity)
        self.schedules.append(schedule)
        return schedule

    def nearest_chain(self, start, airports, length):
        """A tour of `length` airports, each the nearest unvisited one to the previous."""
        chain, current, rest = [], start, list(airports)
        while rest and len(chain) < length:
            rest.sort(key=lambda a: (distance_km(current, a), a.code))
            current = rest.pop(0)
            chain.append(current)
        return chain

    def via(self, origin, target, gateways):
        """The gateway that adds the least distance on the way from origin to target."""
        return min(gateways, key=lambda g: (distance_km(origin, g) + distance_km(g, target),
                                            g.code))

    def build(self):
        for plan in SERVICE_PLANS:
            plan(self)
        flights = [f for schedule in self.schedules for f in schedule.flights]
        destinations = sorted(self.used.values(), key=lambda a: a.code)
        return Network(self.services, destinations, flights)


def codes(airports):
    return [a.code for a in airports]


EVERYWHERE = [(-180, 180, -90, 90)]

# The airports a long-haul airline would serve; the generator draws its destinations from
# them. Codes missing from the airport data are passed over.
MAJOR_NORTH_AMERICA = """KJFK KEWR KBOS KPHL KIAD KATL KORD KDFW KIAH KDEN KLAS KSFO KSEA KMSP
    KDTW KCLT KMCO KTPA KBWI KMSY KSTL KPHX KSAN KAUS KBNA CYYZ CYUL CYOW CYYC""".split()
MAJOR_SOUTH_AMERICA = """SKBO SKCG SKRG SVMI SEQM SEGU SPIM SCEL SAEZ SBGR SBGL SBBR SBSV SBRF
    SBFZ SBEG SLLP SLVR SGAS SUMU SMJP SYCJ SOCA""".split()
MAJOR_EUROPE = """EGLL EGKK EGCC LFPG EDDF EDDM EHAM EBBR LEMD LEBL LPPT LIRF LIMC LSZH LOWW
    EKCH ESSA ENGM EIDW LGAV LTFM EPWA LKPR EFHK""".split()
MAJOR_AFRICA = """GOBD DNMM DGAA DIAP GMMN HECA HAAB HKJK FAOR FACT FNLU DTTA FMMI GLRB GUCY
    HTDA FIMP""".split()
MAJOR_ASIA = """RJTT RJAA RJBB RKSI ZBAA ZSPD VHHH RCTP RPLL VTBS WSSS WMKK WIII VIDP VABB
    VOBL OTHH VVTS ZGGG""".split()
RESORTS = "MKJS TNCM MDPC MUVR MMUN TNCA TNCC TBPB TAPA TLPL MYNN TFFR".split()
CARGO_HUBS = "ZSPD VHHH RKSI RJAA WSSS VABB FAOR SBGR MMMX RCTP VTBS YSSY".split()


# The services' colours, in display order, from the default palette.
SERVICE_COLOURS = palette.DARK["services"]


# --- The services, in display order -----------------------------------------------------------

def caribbean_shuttle(b):
    s = b.service("CSH", "10", "Caribbean Shuttle", SERVICE_COLOURS[0])
    hub = b.airport(HUB)
    dests = b.pick([(-86, -68, 17, 27.5)], 22, min_runway=5000, spacing_km=60,
                   countries={"JM", "CU", "KY", "BS", "TC", "HT", "DO", "PR"})
    for d in dests:
        s.round_trip([hub.code, d.code], b.rng.between(5, 10))
    for d in b.rng.shuffled(dests)[:6]:
        near = [o for o in dests if o is not d and distance_km(d, o) < 600]
        if near:
            onward = min(near, key=lambda o: (distance_km(d, o), o.code))
            s.round_trip([hub.code, d.code, onward.code], b.rng.between(2, 3))
            # The same two islands as a triangle of nonstop flights.
            s.chain([hub.code, d.code, onward.code], b.rng.between(2, 4))


def island_hopper(b):
    s = b.service("ISL", "20", "Antilles Island Hopper", SERVICE_COLOURS[1])
    base = b.airport("TNCM")
    dests = b.pick([(-65.2, -59.3, 10.5, 18.9)], 24, kinds=(LARGE, MEDIUM, SMALL),
                   min_runway=2600, spacing_km=18,
                   countries={"AI", "AG", "BB", "DM", "GD", "GP", "MQ", "MS", "KN", "LC", "VC",
                              "TT", "VG", "VI", "SX", "MF", "BL", "BQ", "PR"})
    for d in dests:
        s.round_trip([base.code, d.code], b.rng.between(4, 8))
    # The island arc from north to south: hopping tours along it, in both directions.
    arc = sorted(dests, key=lambda a: (a.lat, a.code))
    for stops in (3, 5, 7, 10):
        start = b.rng.below(max(1, len(arc) - stops))
        leg = arc[start:start + stops + 1]
        s.round_trip([base.code] + codes(leg), 2)
    # Island hopping as chains of short nonstop hops that end back at the base.
    for length in (3, 4, 5):
        hops = b.nearest_chain(base, b.rng.shuffled(dests)[:length + 4], length - 1)
        s.chain([base.code] + codes(hops), 3)
    # Sightseeing circles that come back to their start.
    for length in (2, 3, 4, 6):
        tour = b.nearest_chain(base, b.rng.shuffled(dests)[:length + 3], length)
        s.one_way([base.code] + codes(tour) + [base.code], 2)
        s.one_way([base.code] + list(reversed(codes(tour))) + [base.code], 2)


def central_america(b):
    s = b.service("CAM", "30", "Central America Link", SERVICE_COLOURS[2])
    hub = b.airport(HUB)
    dests = b.pick([(-92.5, -77, 7, 21.7)], 16, min_runway=6000, spacing_km=90,
                   countries={"MX", "GT", "BZ", "HN", "SV", "NI", "CR", "PA"})
    for d in dests:
        s.round_trip([hub.code, d.code], b.rng.between(4, 8))
    far = sorted(dests, key=lambda d: (-distance_km(hub, d), d.code))[:5]
    for d in far:
        gateway = b.via(hub, d, [o for o in dests if o is not d])
        s.round_trip([hub.code, gateway.code, d.code], 2)
        s.chain([hub.code, gateway.code, d.code], 2)


def south_america(b):
    s = b.service("SAM", "40", "South America Express", SERVICE_COLOURS[3])
    hub = b.airport(HUB)
    dests = b.pick(EVERYWHERE, 18, kinds=(LARGE,), min_runway=8000, spacing_km=300,
                   listed=MAJOR_SOUTH_AMERICA)
    near = [d for d in dests if distance_km(hub, d) < 3500]
    for d in dests:
        if d in near:
            s.round_trip([hub.code, d.code], b.rng.between(4, 7))
        else:
            gateway = b.via(hub, d, near or [hub])
            route = [hub.code, d.code] if gateway is hub else [hub.code, gateway.code, d.code]
            s.round_trip(route, b.rng.between(2, 4))
    # The Andes and Atlantic coast tour: a long multi-stop round trip.
    tour = b.nearest_chain(hub, dests, 8)
    s.round_trip([hub.code] + codes(tour), 1)


def north_america(b):
    s = b.service("NAM", "50", "North America Connection", SERVICE_COLOURS[4])
    hub = b.airport(HUB)
    miami = b.airport("KMIA")
    dests = b.pick(EVERYWHERE, 22, kinds=(LARGE,), min_runway=8000, spacing_km=150,
                   listed=MAJOR_NORTH_AMERICA)
    s.round_trip([hub.code, miami.code], 14)
    for d in dests:
        s.round_trip([hub.code, d.code], b.rng.between(4, 9))
    for d in sorted(dests, key=lambda d: (-distance_km(hub, d), d.code))[:4]:
        s.round_trip([hub.code, miami.code, d.code], 3)
    # Triangles through two North American cities.
    for d in b.rng.shuffled(dests)[:4]:
        onward = min((o for o in dests if o is not d), key=lambda o: (distance_km(d, o), o.code))
        s.chain([hub.code, d.code, onward.code], 3)


def transatlantic(b):
    s = b.service("EUR", "60", "Transatlantic Europe", SERVICE_COLOURS[5])
    hub = b.airport(HUB)
    gateways = [b.airport("TXKF"), b.airport("LPPD")]
    dests = b.pick(EVERYWHERE, 16, kinds=(LARGE,), min_runway=9000, spacing_km=250,
                   listed=MAJOR_EUROPE)
    for d in dests:
        s.round_trip([hub.code, d.code], b.rng.between(3, 6))
    for d in b.rng.shuffled(dests)[:5]:
        s.round_trip([hub.code, b.via(hub, d, gateways).code, d.code], 2)
    for g in gateways:
        s.round_trip([hub.code, g.code], 3)
    for d in b.rng.shuffled(dests)[:3]:
        onward = min((o for o in dests if o is not d), key=lambda o: (distance_km(d, o), o.code))
        s.chain([hub.code, d.code, onward.code], 2)


def africa(b):
    s = b.service("AFR", "70", "Africa Atlantic", SERVICE_COLOURS[6])
    hub = b.airport(HUB)
    sal = b.airport("GVAC")
    dests = b.pick(EVERYWHERE, 12, kinds=(LARGE,), min_runway=9000, spacing_km=500,
                   listed=MAJOR_AFRICA)
    s.round_trip([hub.code, sal.code], 3)
    for d in dests:
        if distance_km(hub, d) < 8000:
            s.round_trip([hub.code, d.code], b.rng.between(2, 4))
        else:
            s.round_trip([hub.code, sal.code, d.code], b.rng.between(2, 3))
    # The west coast tour calls at up to six African airports before turning back.
    tour = b.nearest_chain(sal, dests, 6)
    s.round_trip([hub.code, sal.code] + codes(tour), 1)


def pacific(b):
    s = b.service("PAC", "80", "Pacific Explorer", SERVICE_COLOURS[7], capacity=500)
    hub = b.airport(HUB)
    lax, honolulu, nadi = b.airport("KLAX"), b.airport("PHNL"), b.airport("NFFN")
    # Both sides of the 180° meridian: Melanesia, Polynesia, Micronesia, Hawaii, New Zealand.
    dests = b.pick([(140, -130, -48, 24)], 20, min_runway=6000, spacing_km=150,
                   countries={"FJ", "TO", "WS", "AS", "PF", "NC", "VU", "CK", "NZ", "KI", "MH",
                              "FM", "GU", "MP", "NU", "TV", "WF", "SB", "PW", "US", "NR"})
    s.round_trip([hub.code, lax.code, honolulu.code], 5)
    s.round_trip([hub.code, lax.code, honolulu.code, nadi.code], 3)
    south = [d for d in dests if d.latitude < 0]
    north = [d for d in dests if d.latitude >= 0]
    for d in south:
        s.round_trip([nadi.code, d.code], b.rng.between(3, 6))
    for d in north:
        s.round_trip([honolulu.code, d.code], b.rng.between(3, 6))
    # Honolulu, Nadi and the islands east of the date line as a chain of nonstop flights.
    east = [d for d in south if d.longitude < 0][:2]
    s.chain([honolulu.code, nadi.code] + codes(east), 3)
    # The grand Pacific tour across the date line, out and back, with ten stopovers.
    tour = b.nearest_chain(honolulu, south + [nadi], 10)
    s.round_trip([honolulu.code] + codes(tour[:-1]) + [tour[-1].code], 1)
    circle = b.nearest_chain(nadi, south, 4)
    s.one_way([nadi.code] + codes(circle) + [nadi.code], 3)


def world_cargo(b):
    s = b.service("CGO", "85", "World Cargo", SERVICE_COLOURS[8], capacity=500)
    hub = b.airport(HUB)
    hubs = [b.airport(c) for c in ("KMIA", "EDDF", "OMDB", "PANC", "KLAX")]
    dests = b.pick(EVERYWHERE, 8, kinds=(LARGE,), min_runway=10000, spacing_km=1500,
                   listed=CARGO_HUBS)
    for h in hubs:
        s.round_trip([hub.code, h.code], 3)
    for d in dests:
        s.round_trip([hub.code, b.via(hub, d, hubs).code, d.code], 2)
    # Round-the-world tours eastwards, with the westbound return as the reverse.
    eastward = sorted(hubs + dests, key=lambda a: ((a.longitude - hub.longitude) % 360, a.code))
    for length in (8, 10):
        step = max(1, len(eastward) // length)
        stops = eastward[::step][:length]
        s.round_trip([hub.code] + codes(stops) + [hub.code], 2)


def asia(b):
    s = b.service("ASI", "90", "Asia Gateway", SERVICE_COLOURS[9], capacity=500)
    hub = b.airport(HUB)
    gateways = [b.airport(c) for c in ("KLAX", "CYVR", "PANC", "EDDF", "OMDB")]
    dests = b.pick(EVERYWHERE, 14, kinds=(LARGE,), min_runway=10000, spacing_km=500,
                   listed=MAJOR_ASIA)
    for d in dests:
        s.round_trip([hub.code, b.via(hub, d, gateways).code, d.code], b.rng.between(2, 4))
    for d in b.rng.shuffled(dests)[:3]:
        onward = min((o for o in dests if o is not d), key=lambda o: (distance_km(d, o), o.code))
        s.round_trip([hub.code, b.via(hub, d, gateways).code, d.code, onward.code], 2)


def charter(b):
    s = b.service("CHT", "95", "Sun Charter", SERVICE_COLOURS[10], capacity=500)
    hub = b.airport(HUB)
    resorts = [b.airport(c) for c in RESORTS if c in b.by_code]
    origins = [a for a in b.used.values() if a.kind == LARGE and 25 <= a.latitude <= 60
               and (a.longitude < -60 or -15 < a.longitude < 30)]
    origins = sorted(origins, key=lambda a: a.code)
    for resort in resorts:
        for origin in b.rng.shuffled(origins)[:4]:
            s.round_trip([origin.code, resort.code], b.rng.between(1, 2))
    # Scenic flights over the islands that land where they took off.
    for a in [hub] + resorts[:2]:
        s.one_way([a.code, a.code], 2)


SERVICE_PLANS = [caribbean_shuttle, island_hopper, central_america, south_america, north_america,
                 transatlantic, africa, pacific, world_cargo, asia, charter]


def build_network(airports, seed=DEFAULT_SEED):
    return NetworkBuilder(airports, seed).build()
