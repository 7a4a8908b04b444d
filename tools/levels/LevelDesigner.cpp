/*
 * Lays out a level at random for a difficulty and writes, side by side, its template and the route
 * meant to complete it. The field is stacked from bottom to top: start, bands with free ground
 * around them, gate. Bands are centred first, then gate and eggs are placed, and then one walk
 * upward through the zones adds walls, guards and cubes while it records the route lines that pass
 * them. The template text is produced last, from the lists that walk has filled. Everything random
 * comes from one generator, so adding, dropping or reordering a draw changes the levels existing
 * seeds give.
 */
#include "LevelDesigner.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <fmt/format.h>

#include "LevelJson.h"
#include "host/context/Random.h"

namespace levels {

namespace {

using host::Vec2;

// Every coordinate is a multiple of 0.1, so the template and the route print the same numbers.
float q(float v) {
    // Rounding a small negative such as -0.04 gives negative zero, which would print as "-0"; the
    // comparison holds for both zeros and returns the plain one.
    const float r = std::round(v * 10.0f) / 10.0f;
    return r == 0.0f ? 0.0f : r;
}
std::string num(float v) { return fmt::format("{}", q(v)); }

constexpr float kInner = 6.0f;    // the border walls' inner faces, x
constexpr float kDoor = 2.2f;     // a doorway's width
constexpr float kLaneEnd = 5.0f;  // a patrol's ends, x
constexpr float kStartZ = -8.5f;  // the player's start
constexpr float kLowest = -7.0f;  // the first band's lowest point
constexpr float kGateZ = 7.3f;
constexpr float kSentryZ = 8.9f;
constexpr float kCoverZ = 6.0f;  // the sentry's cover wall: below it the sentry sees nothing
constexpr float kBelowCover = 5.0f;

// How far a band reaches below and above its lane (or hedge): its entry and exit points lie on
// these lines, and the free ground between two bands is where the eggs go.
struct Extent {
    float below, above;
};
Extent extentOf(BandKind k) {
    switch (k) {
        case BandKind::Hedge:
            return {1.0f, 1.0f};
        case BandKind::OpenPatrol:
            return {1.9f, 1.9f};
        case BandKind::DoorPatrol:
            return {2.4f, 1.9f};
        case BandKind::Corridor:
            return {2.4f, 2.0f};
        case BandKind::CubeLane:
            return {3.0f, 2.4f};
    }
    return {1.0f, 1.0f};
}

// x and z are the centre and width runs along x. The height above ground is not stored: the
// template puts the centre at half the height, so the wall stands on y = 0.
struct Wall {
    std::string name;
    float x, z, width, depth, height;
};

struct Guard {
    std::string name;
    float z;
    float points[3];  // x of Path/Point 0..2, relative to the placement at (0, z)
};

// Good for one build(): the member lists start empty, are appended to and are never cleared.
class Designer {
public:
    Designer(std::uint64_t seed, const Difficulty& d, int attempt)
        : _d(d), _rng(seed * 0x9E3779B97F4A7C15ULL + std::uint64_t(d.level) * 1000003ULL + std::uint64_t(attempt)) {}

    LevelDesign build(const std::string& rootName) {
        LevelDesign out;
        out.difficulty = _d.level;
        static constexpr const char* kLooks[] = {"meadow", "lagoon", "night"};
        out.look = kLooks[_rng.range(0, 3)];
        _look = out.look;

        std::vector<BandKind> bands = _d.bands;
        // A Fisher-Yates shuffle. The index drawn must be below i, so it needs the integer range()
        // to exclude its upper bound, as the choice of look above does.
        if (!_d.ordered)
            for (std::size_t i = bands.size(); i > 1; --i)
                std::swap(bands[i - 1], bands[std::size_t(_rng.range(0, int(i)))]);

        // Band centres: the free height is shared out at random between the gaps.
        const float highest = _d.sentry ? 4.4f : 5.6f;
        // There is one gap more than there are bands, and each weighs between 1 and 2, so no gap
        // gets more than about twice another. With one hedge and no sentry, 2.0 of the 12.6 units
        // are used and 10.6 are spare; equal weights give gaps of 5.3 and put the centre at -7 +
        // 5.3 + 1 = -0.7.
        float used = 0.0f;
        for (BandKind b : bands) used += extentOf(b).below + extentOf(b).above;
        const float spare = std::max(0.0f, highest - kLowest - used);
        std::vector<float> weights(bands.size() + 1);
        float total = 0.0f;
        for (float& w : weights) total += (w = 1.0f + _rng.value());
        std::vector<float> centres;
        float z = kLowest;
        for (std::size_t i = 0; i < bands.size(); ++i) {
            // z runs on unrounded and just the stored centre is rounded, so rounding errors do not
            // add up from band to band.
            z += spare * weights[i] / total + extentOf(bands[i]).below;
            centres.push_back(q(z));
            z += extentOf(bands[i]).above;
        }

        _start = {q(_rng.range(-4.0f, 4.0f)), kStartZ};
        _route.push_back(fmt::format("# {}: difficulty {}, laid out by the level generator.", rootName, _d.level));

        // The free ground: below the first band, between bands, above the last.
        struct Zone {
            float low, high;
            std::vector<Vec2> eggs;
        };
        std::vector<Zone> zones;
        // zones[i] lies just below band i and the last zone above all bands, which is the order
        // the walk further down relies on. The margins of 0.4 and 0.5 keep eggs off the outer
        // edges of the first and last band.
        zones.push_back({-7.8f, centres[0] - extentOf(bands[0]).below - 0.4f, {}});
        for (std::size_t i = 1; i < bands.size(); ++i) {
            const float low = centres[i - 1] + extentOf(bands[i - 1]).above;
            const float high = centres[i] - extentOf(bands[i]).below;
            zones.push_back({low, high, {}});
        }
        const float top = centres.back() + extentOf(bands.back()).above;
        zones.push_back({top + 0.5f, _d.sentry ? kBelowCover - 0.2f : 6.0f, {}});

        // With a sentry the gate stands in a top corner and the first egg in the other one: the
        // way between them runs below the cover.
        int eggsLeft = _d.eggs;
        // The gate has to be settled before any other egg is placed, because placeEgg keeps its
        // distance from both start and gate.
        float gateSide = _rng.range(0, 2) ? 1.0f : -1.0f;
        std::optional<Vec2> cornerEgg;
        if (_d.sentry) {
            _gate = {q(gateSide * 4.2f), 7.6f};
            cornerEgg = Vec2{q(-gateSide * 4.4f), 7.1f};
            --eggsLeft;
        } else {
            _gate = {q(_rng.range(-4.0f, 4.0f)), kGateZ};
        }
        // The other eggs go round the zones from a random one, so they spread over the field.
        const int first = _rng.range(0, int(zones.size()));
        // With three zones, three eggs and first = 2, the zones are filled in the order 2, 0, 1,
        // one egg each. A zone gets a second egg once there are more eggs than zones.
        for (int k = 0; k < eggsLeft; ++k) {
            Zone& zone = zones[std::size_t((first + k) % int(zones.size()))];
            zone.eggs.push_back(placeEgg(zone.low, zone.high, zone.eggs));
        }

        Vec2 cur = _start;
        // Each step starts from where the last one ended: the eggs below a band are collected
        // first, then the band is crossed, and its exit is the start for the next zone.
        for (std::size_t i = 0; i < bands.size(); ++i) {
            cur = visit(cur, zones[i].eggs);
            cur = cross(bands[i], centres[i], cur);
        }
        cur = visit(cur, zones.back().eggs);
        // With the gate on the right the corner egg is at (-4.4, 7.1) and the gate at (4.2, 7.6).
        // The route goes up from (-4, 5) to the egg, back down to (-3, 5), across to (3, 5) below
        // the cover and then up to the gate.
        if (cornerEgg) {
            _walls.push_back({"Cover", 0.0f, kCoverZ, 3.6f, 0.5f, 1.0f});
            line("go {} {}", -gateSide * 4.0f, kBelowCover);
            pickUp(*cornerEgg);
            line("go {} {}", -gateSide * 3.0f, kBelowCover);
            line("go {} {}", gateSide * 3.0f, kBelowCover);
        }
        line("go {} {}", _gate.x, _gate.y);

        // Written in the level files' one format, so the editor saves a generated level unchanged.
        out.templateText = writeLevelJson(parseLevelJson(templateText(rootName)).value);
        out.routeText.clear();
        for (const std::string& l : _route) out.routeText += l + "\n";
        out.eggs = _eggs;
        out.start = _start;
        out.gate = _gate;
        out.guards = int(_guards.size());
        out.cubes = int(_cubes.size());
        out.sentry = _d.sentry;
        return out;
    }

private:
    // Passes every argument through num(), so a route line carries the same rounded numbers as the
    // template. It therefore takes numbers alone; lines with names in them go through raw().
    template <typename... Args> void line(const char* format, Args... args) {
        _route.push_back(fmt::format(fmt::runtime(format), num(args)...));
    }
    void raw(std::string text) { _route.push_back(std::move(text)); }

    float sign() { return _rng.range(0, 2) ? 1.0f : -1.0f; }

    // Tries up to 24 spots and takes the first that is clear of the start, the gate and the eggs
    // already in this zone. If none is, the last one tried is used, so an egg is always placed but
    // the distances are not guaranteed. Each spot is rounded before the test, so what is tested is
    // what gets written. A zone with no height gives its middle line.
    Vec2 placeEgg(float low, float high, const std::vector<Vec2>& near) {
        Vec2 best{};
        for (int tries = 0; tries < 24; ++tries) {
            const Vec2 p{q(_rng.range(-4.6f, 4.6f)), q(high > low ? _rng.range(low, high) : (low + high) / 2)};
            bool clear = (p - _start).magnitude() > 1.8f && (p - _gate).magnitude() > 2.2f;
            for (const Vec2& e : near) clear = clear && (p - e).magnitude() > 1.6f;
            best = p;
            if (clear) break;
        }
        return best;
    }

    void pickUp(Vec2 egg) {
        _eggs.push_back(egg);
        line("go {} {}", egg.x, egg.y);
    }

    // Walks to the eggs of a zone, nearest first; returns where the player ends.
    Vec2 visit(Vec2 cur, std::vector<Vec2> eggs) {
        // The nearest egg is picked anew from each stop, which is a greedy order and not always
        // the shortest walk. The list is taken by value because it is used up here; with no eggs
        // the player stays put.
        while (!eggs.empty()) {
            auto next = std::min_element(eggs.begin(), eggs.end(), [&](const Vec2& a, const Vec2& b) {
                return (a - cur).magnitude() < (b - cur).magnitude();
            });
            cur = *next;
            pickUp(cur);
            eggs.erase(next);
        }
        return cur;
    }

    // A wall across the field at `z` with a doorway centred on `door`.
    void wallWithDoor(const std::string& name, float z, float door, float depth, float height) {
        // A door at 2.1 leaves 1.0 to 3.2 open: the left piece is 7.0 wide around -2.5 and the
        // right one 2.8 wide around 4.6. A piece of 0.4 or less is left out.
        const float left = door - kDoor / 2, right = door + kDoor / 2;
        if (left + kInner > 0.4f)
            _walls.push_back({name + " Left", q((left - kInner) / 2), z, q(left + kInner), depth, height});
        if (kInner - right > 0.4f)
            _walls.push_back({name + " Right", q((right + kInner) / 2), z, q(kInner - right), depth, height});
    }

    // The letter comes from the number of guards so far, so ask for the name before adding the
    // guard.
    std::string nextGuardName() { return fmt::format("Guard {}", char('A' + _guards.size())); }

    // A patrol across the whole lane at `z`, starting at one end: it walks end to end.
    std::string addPatrol(float z) {
        const float from = sign() * kLaneEnd;
        const std::string name = nextGuardName();
        _guards.push_back({name, z, {from, 0.0f, -from}});
        return name;
    }

    // "until Guard A x > 4": rest until the guard is near the end of its lane on side `side`.
    std::string untilAtEnd(const std::string& guard, float side, float beyond) {
        return fmt::format("until {} x {} {}", guard, side > 0 ? ">" : "<", num(side * beyond));
    }

    // Crosses band `kind` centred on `z` from `cur`; returns the exit point.
    Vec2 cross(BandKind kind, float z, Vec2 cur) {
        const Extent e = extentOf(kind);
        switch (kind) {
            case BandKind::Hedge: {
                // Looks for a gap at least 2.5 to the side of where the player arrives, so the
                // hedge forces a detour; after 24 tries the last draw stands.
                float door = 0.0f;
                for (int tries = 0; tries < 24; ++tries) {
                    door = q(_rng.range(-4.2f, 4.2f));
                    if (std::fabs(door - cur.x) >= 2.5f) break;
                }
                wallWithDoor(fmt::format("Hedge {}", ++_walled), z, door, 0.6f, 0.6f);
                line("go {} {}", door, z - e.below);
                line("go {} {}", door, z + e.above);
                raw("gather 1.5");
                return {door, z + e.above};
            }
            case BandKind::OpenPatrol:
            case BandKind::DoorPatrol: {
                const float side = sign();  // the guard's far end while the player crosses
                // The door is on the other half from the end the guard is awaited at. With side =
                // 1 and a door at -3, the player sets off once the guard is past x = 4, at least 7
                // units away. The threshold is 1 short of the lane's end, so the guard does reach
                // it.
                const float door = q(-side * _rng.range(2.0f, 4.2f));
                const std::string guard = addPatrol(z);
                if (kind == BandKind::DoorPatrol)
                    wallWithDoor(fmt::format("Wall {}", ++_walled), z - 1.3f, door, 0.5f, 0.8f);
                line("go {} {}", door, z - e.below);
                raw("gather 1.5");
                raw(untilAtEnd(guard, side, 4.0f));
                line("go {} {}", door, z + e.above);
                return {door, z + e.above};
            }
            case BandKind::Corridor: {
                // Both doorways lie on the half away from the awaited end, so the stretch inside
                // the lane stays far from the guard.
                const float side = sign();
                const float in = q(-side * _rng.range(1.8f, 4.2f));
                float out = in;
                for (int tries = 0; tries < 24; ++tries) {
                    out = q(-side * _rng.range(1.8f, 4.2f));
                    if (std::fabs(out - in) <= 2.4f) break;
                }
                if (std::fabs(out - in) > 2.4f) out = in;
                const std::string guard = addPatrol(z);
                wallWithDoor(fmt::format("Wall {}", ++_walled), z - 1.3f, in, 0.5f, 0.8f);
                wallWithDoor(fmt::format("Wall {}", ++_walled), z + 1.3f, out, 0.5f, 0.8f);
                line("go {} {}", in, z - e.below);
                raw("gather 1.2");
                raw(untilAtEnd(guard, side, 4.0f));
                line("via {} {}", in, z);
                // Doors at most 0.3 apart need no sideways leg: the route goes straight from the
                // lane's middle to the exit.
                if (std::fabs(out - in) > 0.3f) line("via {} {}", out, z);
                line("go {} {}", out, z + e.above);
                raw("gather 1.5");
                return {out, z + e.above};
            }
            case BandKind::CubeLane: {
                // The cube sits one short bump below the lane on the open side; the wall behind
                // the lane stops it where the guard meets it, and the guard turns back there.
                const float open = sign();
                // At most 1.5 towards the open side, which keeps the cube in front of the wall
                // behind the lane; that wall ends at 2.8 on this side.
                const float cube = q(open * _rng.range(0.9f, 1.5f));
                const std::string guard = nextGuardName();
                // The guard starts near the middle and walks to the closed end first, away from
                // the cube, and then back towards the open end.
                _guards.push_back({guard, z, {-open * 1.0f, -open * kLaneEnd, open * kLaneEnd}});
                _cubes.push_back({cube, z - 1.1f});
                // With open = 1 the wall runs from -6.0 to 2.8, flush with the left border, and
                // leaves 3.2 units free on the right.
                _walls.push_back({fmt::format("Wall {}", ++_walled), q(-open * 1.6f), z + 1.3f, 8.8f, 0.5f, 0.8f});
                line("go {} {}", cube, z - e.below);
                raw("gather 1.5");
                raw(untilAtEnd(guard, -open, 3.0f));
                // The cube's centre is at z - 1.1, so walking to z - 1.3 pushes into it from
                // below. The step back to z - 2.4 gets the player clear before turning to the open
                // end, and must stay between the two.
                line("go {} {}", cube, z - 1.3f);
                line("go {} {}", cube, z - 2.4f);
                line("go {} {}", open * 4.6f, z - 0.8f);
                line("go {} {}", open * 4.5f, z + e.above);
                raw("gather 1.5");
                return {q(open * 4.5f), z + e.above};
            }
        }
        return cur;
    }

    std::string part(const std::string& what) const { return "templates/levels/parts/" + what + "_" + _look + ".json"; }

    // Builds the level's children as JSON text in a fixed order. Layout here is loose, since
    // build() parses the result and writes it out again, but it must be valid JSON.
    std::string templateText(const std::string& rootName) const {
        std::vector<std::string> children;
        children.push_back(fmt::format("{{ \"template\": \"{}\" }}", part("arena")));
        children.push_back(fmt::format("{{ \"template\": \"{}\" }}", part("terrain")));
        for (const Wall& w : _walls)
            children.push_back(fmt::format(
                "{{ \"template\": \"{}\", \"name\": \"{}\", \"position\": [{}, {}, {}], \"scale\": [{}, {}, {}] }}",
                part("wall"), w.name, num(w.x), fmt::format("{}", w.height / 2), num(w.z), num(w.width),
                fmt::format("{}", w.height), num(w.depth)));
        // Without sight the cone object is switched off instead of being given a radius of zero.
        const std::string cone =
            _d.cones ? fmt::format(
                           "{{ \"path\": \"Guard/Vision Cone\", \"component\": \"FieldOfView\", \"fields\": {{ "
                           "\"_viewRadius\": {} }} }}",
                           num(_d.coneRadius))
                     : std::string("{ \"path\": \"Guard/Vision Cone\", \"active\": false }");
        constexpr const char* kIndent = "\n                       ";
        for (const Guard& g : _guards) {
            children.push_back(
                fmt::format("{{ \"template\": \"{}\", \"name\": \"Lane {}\", \"position\": [0, 0.008, {}], \"scale\": "
                            "[11, 0.008, 1.3] }}",
                            part("lane"), g.name.substr(6), num(g.z)));
            // Each override written here ends in a comma, which is valid because the cone override
            // always follows as the last one.
            std::string overrides;
            for (int i = 0; i < 3; ++i)
                overrides += fmt::format("{{ \"path\": \"Path/Point {}\", \"position\": [{}, 0, 0] }},{}", i,
                                         num(g.points[i]), kIndent);
            // At 2.0 no override is written and the speed in guard.json applies, so that value and
            // the default in Difficulty.h have to agree.
            if (_d.guardSpeed != 2.0f)
                overrides += fmt::format(
                    "{{ \"path\": \"Guard\", \"component\": \"Guard\", \"fields\": {{ \"_moveSpeed\": {} }} }},{}",
                    num(_d.guardSpeed), kIndent);
            children.push_back(
                fmt::format("{{ \"template\": \"templates/guard.json\", \"name\": \"{}\", \"position\": [0, 0, {}],\n"
                            "        \"overrides\": [ {}{} ] }}",
                            g.name, num(g.z), overrides, cone));
        }
        // A single cube is plain "Cube"; two would be "Cube A" and "Cube B".
        for (std::size_t i = 0; i < _cubes.size(); ++i)
            children.push_back(fmt::format(
                "{{ \"template\": \"templates/cube.json\", \"name\": \"Cube{}\", \"position\": [{}, 0.4, {}] }}",
                _cubes.size() > 1 ? fmt::format(" {}", char('A' + i)) : std::string(), num(_cubes[i].x),
                num(_cubes[i].y)));
        if (_d.sentry)
            children.push_back(fmt::format(
                "{{ \"template\": \"templates/levels/parts/sentry.json\", \"name\": \"Sentry\", \"position\": [0, 0, "
                "{}], "
                "\"rotation\": [0, 180, 0],\n        \"overrides\": [ {{ \"path\": \"Vision Cone\", \"component\": "
                "\"FieldOfView\", \"fields\": {{ \"_viewRadius\": 6, \"_viewAngle\": 60 }} }} ] }}",
                num(kSentryZ)));
        children.push_back(fmt::format("{{ \"template\": \"templates/player.json\", \"position\": [{}, 0, {}] }}",
                                       num(_start.x), num(_start.y)));
        // The eggs are still in the order the route picks them up, so Egg A is the first one
        // reached.
        std::vector<Vec2> sorted = _eggs;
        for (std::size_t i = 0; i < sorted.size(); ++i)
            children.push_back(fmt::format(
                "{{ \"template\": \"templates/egg.json\", \"name\": \"Egg {}\", \"position\": [{}, 0.45, {}] }}",
                char('A' + i), num(sorted[i].x), num(sorted[i].y)));
        children.push_back(
            fmt::format("{{ \"template\": \"templates/exit_gate.json\", \"position\": [{}, 0, {}],\n"
                        "        \"overrides\": [ {{ \"component\": \"ExitGate\", \"fields\": {{ \"_targetEggCount\": "
                        "{} }} }} ] }}",
                        num(_gate.x), num(_gate.y), _d.target));

        std::string text = fmt::format(
            "{{\n  \"root\": {{\n    \"name\": \"{}\",\n    \"components\": [ {{ \"type\": \"Level\" }} ],\n"
            "    \"children\": [\n",
            rootName);
        for (std::size_t i = 0; i < children.size(); ++i)
            text += "      " + children[i] + (i + 1 < children.size() ? ",\n" : "\n");
        text += "    ]\n  }\n}\n";
        return text;
    }

    // A reference, so the difficulty has to outlive the designer; rows of the static table do.
    const Difficulty& _d;
    host::Random _rng;  // the design's own generator: the same seed gives the same level
    std::string _look;
    Vec2 _start, _gate;
    std::vector<Wall> _walls;
    int _walled = 0;  // walls across the field so far: they are named in order
    std::vector<Guard> _guards;
    std::vector<Vec2> _cubes;
    std::vector<Vec2> _eggs;
    std::vector<std::string> _route;
};

}  // namespace

// Takes the eggs in pickup order and rounds through num(), so its targets match the template's
// positions exactly.
std::string LevelDesign::straightRoute() const {
    std::string text = "# Straight to every egg and the gate, waiting for nothing.\n";
    for (const host::Vec2& e : eggs) text += fmt::format("go {} {}\n", num(e.x), num(e.y));
    text += fmt::format("go {} {}\n", num(gate.x), num(gate.y));
    return text;
}

// `level` must be within kEasiest..kHardest, as the looked-up row is dereferenced directly.
// Raising `attempt` gives another layout for the same seed and difficulty.
LevelDesign designLevel(std::uint64_t seed, int level, int attempt, const std::string& rootName) {
    LevelDesign d = Designer(seed, *difficulty(level), attempt).build(rootName);
    d.seed = seed;
    d.attempt = attempt;
    return d;
}

}  // namespace levels
