/*
 * Finds journeys between two airports on one, two or three different flights by joining rides,
 * each a stretch of one flight between two positions in its route. A Search gathers the rides out
 * of the start and into the end, keyed by the airport at their other end. Shared keys give the
 * journeys with one change, and middle rides between the two sets give those with two. Candidates
 * with a known distance are then sorted through small keys and turned into itineraries, whose
 * rides still point at the flight records.
 */
#include "network/connections.h"

#include <QHash>
#include <algorithm>
#include <array>
#include <functional>
#include <limits>

#include "data/flighttable.h"
#include "network/airportflights.h"
#include "network/flightdistances.h"
#include "network/geodesy.h"

namespace {

using Ride = Itinerary::Ride;

int RouteLength(const FlightRecord& flight) { return int(flight.stops.size()) + 2; }

// Positions count as in FlightCall. The reference is into the flight record, so no string is
// copied in the search loops.
const QString& CodeAt(const FlightRecord& flight, int position) {
    if (position == 0) return flight.departure;
    if (position <= flight.stops.size()) return flight.stops[position - 1];
    return flight.arrival;
}

// Looks strictly between boarding and alighting; the ride's own two ends don't count.
bool PassesThrough(const Ride& ride, const QString& code) {
    for (int p = ride.board + 1; p < ride.alight; ++p) {
        if (CodeAt(*ride.flight, p) == code) return true;
    }
    return false;
}

// The range includes from but not to, so callers can pass the position being tested as to.
bool SeenBetween(const FlightRecord& flight, int from, int to, const QString& code) {
    for (int p = from; p < to; ++p) {
        if (CodeAt(flight, p) == code) return true;
    }
    return false;
}

// Rides grouped by the airport at their far end. A flight that can make the same ride from
// two calls keeps the shorter one; its calls stand together, so that is always the last.
using RidesByAirport = QHash<QString, std::vector<Ride>>;

// On a route F, Y, X, F, X, the rides from F to X are 0 to 2 and then 3 to 4; the second has one
// leg against two and replaces the first. On a tie the earlier ride stays.
void AddRide(std::vector<Ride>& rides, const Ride& ride) {
    if (!rides.empty() && rides.back().flight == ride.flight) {
        Ride& last = rides.back();
        if (ride.alight - ride.board < last.alight - last.board) last = ride;
        return;
    }
    rides.push_back(ride);
}

struct Candidate {
    std::array<Ride, 3> rides;
    int count = 0;
    int legs = 0;
    double metres = 0;
};

class Search {
  public:
    Search(const AirportFlights& byAirport, const FlightDistances& distances, const QString& from,
           const QString& to)
        : byAirport_(byAirport), distances_(distances), from_(from), to_(to) {}

    // Both ride maps must be filled before the joins read them. The result is moved out of found_,
    // so a Search serves one run.
    std::vector<Candidate> run(int maxChanges) {
        ridesFromStart();
        if (maxChanges >= 1) ridesToEnd();
        if (maxChanges >= 1) oneChange();
        if (maxChanges >= 2) twoChanges();
        return std::move(found_);
    }

  private:
    // Rides from From to each airport it reaches, and the direct rides to To.
    void ridesFromStart() {
        std::vector<Ride> direct;
        for (const FlightCall& call : byAirport_.calls(from_)) {
            const FlightRecord& flight = *call.flight;
            for (int p = call.position + 1; p < RouteLength(flight); ++p) {
                const QString& code = CodeAt(flight, p);
                // Beyond a second call at From, that call's own entry gives the same rides with
                // fewer legs.
                if (code == from_) break;
                const Ride ride{&flight, call.position, p};
                if (code == to_) {
                    AddRide(direct, ride);
                    break;
                }
                // Keeps only the first arrival at each airport after boarding; staying on until a
                // later call there would just add legs.
                if (!SeenBetween(flight, call.position + 1, p, code))
                    AddRide(fromStart_[code], ride);
            }
        }
        for (const Ride& ride : direct) add({ride}, 1);
    }

    // Rides into To from each airport that reaches it.
    void ridesToEnd() {
        for (const FlightCall& call : byAirport_.calls(to_)) {
            const FlightRecord& flight = *call.flight;
            for (int p = call.position - 1; p >= 0; --p) {
                const QString& code = CodeAt(flight, p);
                // Boarding before an earlier call at To would overshoot it, and a ride from or
                // through From is already covered by the direct rides.
                if (code == to_ || code == from_) break;
                // Walking backwards, the first sight of an airport is its call nearest To, which
                // makes the shortest ride.
                if (!SeenBetween(flight, p + 1, call.position, code))
                    AddRide(toEnd_[code], Ride{&flight, p, call.position});
            }
        }
    }

    void oneChange() {
        for (auto first = fromStart_.cbegin(); first != fromStart_.cend(); ++first) {
            const auto last = toEnd_.constFind(first.key());
            if (last == toEnd_.cend()) continue;
            for (const Ride& a : *first) {
                for (const Ride& b : *last) {
                    // A flight F, X, T is in both maps under X; joining it to itself would list
                    // the direct flight again as a change.
                    if (a.flight != b.flight) add({a, b}, 2);
                }
            }
        }
    }

    // The middle rides leave each airport From reaches and end where a ride into To starts.
    void twoChanges() {
        for (auto first = fromStart_.cbegin(); first != fromStart_.cend(); ++first) {
            const QString& change1 = first.key();
            RidesByAirport middle;
            for (const FlightCall& call : byAirport_.calls(change1)) {
                const FlightRecord& flight = *call.flight;
                for (int p = call.position + 1; p < RouteLength(flight); ++p) {
                    const QString& code = CodeAt(flight, p);
                    // Stopping here keeps the middle ride from returning to its own start or
                    // touching either end of the journey, so change2 also differs from change1.
                    if (code == change1 || code == from_ || code == to_) break;
                    if (toEnd_.contains(code) && !SeenBetween(flight, call.position + 1, p, code))
                        AddRide(middle[code], Ride{&flight, call.position, p});
                }
            }
            for (auto second = middle.cbegin(); second != middle.cend(); ++second)
                joinThrough(*first, change1, *second, second.key());
        }
    }

    void joinThrough(const std::vector<Ride>& firsts, const QString& change1,
                     const std::vector<Ride>& middles, const QString& change2) {
        // The middle rides were kept only for codes present in toEnd_, so this lookup always finds
        // an entry.
        const std::vector<Ride>& lasts = *toEnd_.constFind(change2);
        for (const Ride& a : firsts) {
            // The traveller could already get off at change2 on the first flight, which makes the
            // middle ride a detour.
            if (PassesThrough(a, change2)) continue;
            for (const Ride& m : middles) {
                if (m.flight == a.flight) continue;
                for (const Ride& b : lasts) {
                    // All three flights must differ, and a last flight that itself calls at
                    // change1 after boarding would make the middle ride needless too.
                    if (b.flight == a.flight || b.flight == m.flight || PassesThrough(b, change1))
                        continue;
                    add({a, m, b}, 3);
                }
            }
        }
    }

    // Sums legs and metres over the first count rides; the remaining slots are ignored. Rides from
    // 0 to 2 and from 1 to 2 make 2 + 1 = 3 legs. One ride without a distance drops the whole
    // candidate.
    void add(std::array<Ride, 3> rides, int count) {
        Candidate candidate{rides, count, 0, 0};
        for (int i = 0; i < count; ++i) {
            const Ride& ride = rides[std::size_t(i)];
            candidate.legs += ride.alight - ride.board;
            const std::optional<double> metres =
                distances_.between(*ride.flight, ride.board, ride.alight);
            // A flight with an airport the map cannot place is not drawn, so it is no journey.
            if (!metres) return;
            candidate.metres += *metres;
        }
        found_.push_back(candidate);
    }

    const AirportFlights& byAirport_;
    const FlightDistances& distances_;
    // These refer to the arguments of find(), so a Search must not outlive that call.
    const QString& from_;
    const QString& to_;
    RidesByAirport fromStart_;
    RidesByAirport toEnd_;
    std::vector<Candidate> found_;
};

// The sort key of a candidate, small so that sorting moves little memory. Equal itineraries
// keep the flight table's order: comparing flight numbers as text would cost more than the
// search where many itineraries tie.
struct Order {
    int count;
    int legs;
    double metres;
    const Candidate* candidate;

    // Fewer changes win first, then distance, and legs only break a tie in distance: with equal
    // changes, 3 legs over 4000 metres come before 2 legs over 5000.
    bool operator<(const Order& other) const {
        if (count != other.count) return count < other.count;
        if (metres != other.metres) return metres < other.metres;
        if (legs != other.legs) return legs < other.legs;
        // The counts are equal by now, so both candidates have this many rides in use.
        for (std::size_t i = 0; i < std::size_t(count); ++i) {
            const FlightRecord* a = candidate->rides[i].flight;
            const FlightRecord* b = other.candidate->rides[i].flight;
            // std::less orders pointers even into unrelated objects, which a plain < does not
            // promise, and std::sort needs a consistent order.
            if (a != b) return std::less<>()(a, b);
        }
        return false;
    }
};

Itinerary MakeItinerary(const Candidate& candidate) {
    Itinerary itinerary;
    itinerary.rides.assign(candidate.rides.begin(), candidate.rides.begin() + candidate.count);
    // Each candidate has at least one ride, so this is never negative; a direct flight leaves via
    // empty.
    itinerary.via.reserve(candidate.count - 1);
    for (std::size_t i = 1; i < itinerary.rides.size(); ++i) {
        const Ride& ride = itinerary.rides[i];
        // The change airports are where the second and third rides are boarded.
        itinerary.via << CodeAt(*ride.flight, ride.board);
    }
    itinerary.legs = candidate.legs;
    itinerary.metres = candidate.metres;
    return itinerary;
}

}  // namespace

// A missing distance stays missing instead of reading as 0.
std::optional<int> Itinerary::km() const {
    return metres ? std::optional(WholeKilometres(*metres)) : std::nullopt;
}

std::optional<int> Itinerary::nm() const {
    return metres ? std::optional(WholeNauticalMiles(*metres)) : std::nullopt;
}

QString Itinerary::flightsText() const {
    QStringList numbers;
    for (const Ride& ride : rides) numbers << ride.flight->number;
    return numbers.join(QStringLiteral(" + "));
}

QStringList Itinerary::flightKeys() const {
    QStringList keys;
    for (const Ride& ride : rides) keys << ride.flight->key;
    return keys;
}

// Each service appears once, in order of first use: rides on S, T and S give S, T.
QStringList Itinerary::services() const {
    QStringList codes;
    for (const Ride& ride : rides) {
        if (!codes.contains(ride.flight->service)) codes << ride.flight->service;
    }
    return codes;
}

ConnectionFinder::ConnectionFinder(const AirportFlights& byAirport,
                                   const FlightDistances& distances)
    : byAirport_(byAirport), distances_(distances) {}

std::vector<Itinerary> ConnectionFinder::find(const QString& from, const QString& to,
                                              int maxChanges) const {
    // Without this, the joins could return round trips, out on one flight and back on another.
    if (from == to) return {};
    Search search(byAirport_, distances_, from, to);
    // A negative limit becomes 0 and still finds the direct flights.
    const std::vector<Candidate> candidates = search.run(std::clamp(maxChanges, 0, kMaxChanges));
    std::vector<Order> order;
    order.reserve(candidates.size());
    // The keys point into candidates, which must stay unchanged until the itineraries are made.
    for (const Candidate& c : candidates) order.push_back(Order{c.count, c.legs, c.metres, &c});
    std::sort(order.begin(), order.end());
    std::vector<Itinerary> itineraries;
    itineraries.reserve(candidates.size());
    for (const Order& o : order) itineraries.push_back(MakeItinerary(*o.candidate));
    return itineraries;
}
