// The level generator: designs repeat exactly from their seed, a candidate is kept only when a
// replay proves it and the straight walk does not win it, and the difficulty bands rise.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "Difficulty.h"
#include "LevelDesigner.h"
#include "LevelGeneration.h"
#include "TempDir.h"
#include "host/files/Files.h"

namespace levels {
namespace {

// Works from the smallest piece of the generator to the largest: the table of difficulties, then
// the designs made from a seed, then the verdict on one candidate, and last the whole run that
// writes files. A design is judged by parsing its template text and counting its parts against the
// difficulty it was made for. The candidate tests share a fixture that writes a small level to
// disk and hands it to proveCandidate together with a route and the straight walk. The last tests
// compare files from two runs, so they cover the steps before them as well.
TEST(Difficulty, BandsTightenAndLengthenAsTheDifficultyRises) {
    EXPECT_EQ(difficulty(kEasiest - 1), nullptr);
    EXPECT_EQ(difficulty(kHardest + 1), nullptr);
    for (int d = kEasiest; d < kHardest; ++d) {
        const Difficulty& a = *difficulty(d);
        const Difficulty& b = *difficulty(d + 1);
        SCOPED_TRACE(fmt::format("difficulty {} to {}", d, d + 1));
        EXPECT_EQ(a.level, d);
        EXPECT_GE(a.minSlack, b.minSlack);
        EXPECT_GE(a.maxSlack, b.maxSlack);
        EXPECT_LE(a.minLength, b.minLength);
        EXPECT_LE(a.maxLength, b.maxLength);
        EXPECT_LE(a.eggs, b.eggs + 1);  // a harder level never drops more than one egg
        // Compared as numbers, so a part that appears at one difficulty stays at the harder ones:
        // 0 then 1 passes, 1 then 0 fails.
        EXPECT_LE(int(a.cones), int(b.cones));
        EXPECT_LE(int(a.sentry), int(b.sentry));
        EXPECT_LE(a.guardSpeed, b.guardSpeed);
        EXPECT_LE(b.target, b.eggs);
        EXPECT_LT(b.minSlack, b.maxSlack);
        EXPECT_LT(b.minLength, b.maxLength);
    }
}

// Counts the bands that hold something other than a hedge, since each comparison adds 0 or 1. Two
// such bands and one hedge give 2, the number of guard parts the template must then contain.
int guardsOf(const Difficulty& d) {
    int n = 0;
    for (BandKind b : d.bands) n += b != BandKind::Hedge;
    return n;
}

TEST(LevelDesigner, TheSameSeedGivesTheSameDesignAndEveryDesignIsWhole) {
    for (int d = kEasiest; d <= kHardest; ++d)
        for (std::uint64_t seed : {1u, 2u, 77u}) {
            SCOPED_TRACE(fmt::format("difficulty {}, seed {}", d, seed));
            const LevelDesign a = designLevel(seed, d, 0, "Level 50");
            const LevelDesign b = designLevel(seed, d, 0, "Level 50");
            EXPECT_EQ(a.templateText, b.templateText);
            EXPECT_EQ(a.routeText, b.routeText);
            // The third argument takes part in the design: with seed and difficulty unchanged,
            // going from 0 to 1 must give another template.
            EXPECT_NE(a.templateText, designLevel(seed, d, 1, "Level 50").templateText);

            const nlohmann::json level = nlohmann::json::parse(a.templateText);
            EXPECT_EQ(level["root"]["name"], "Level 50");
            // The target starts at -1, which no egg count can equal, so a design without an exit
            // gate fails the comparison below instead of passing as a target of 0.
            int eggs = 0, guards = 0, cubes = 0, sentries = 0, target = -1;
            for (const auto& child : level["root"]["children"]) {
                // A child without a template key gives an empty string, which matches none of the
                // parts counted below.
                const std::string part = child.value("template", "");
                eggs += part == "templates/egg.json";
                guards += part == "templates/guard.json";
                cubes += part == "templates/cube.json";
                sentries += part == "templates/levels/parts/sentry.json";
                // The count is read from the first override of the gate by position, so the
                // generator must keep the egg target in front of any other override.
                if (part == "templates/exit_gate.json")
                    target = child["overrides"][0]["fields"]["_targetEggCount"].get<int>();
                // Positions are x, y, z. Only x and z are held to the field, 6 to either side and
                // 10 up or down from the centre; height is left free.
                if (child.contains("position")) {
                    EXPECT_LE(std::abs(child["position"][0].get<float>()), 6.0f) << child.dump();
                    EXPECT_LE(std::abs(child["position"][2].get<float>()), 10.0f) << child.dump();
                }
                if (part.find("arena_") != std::string::npos) {
                    EXPECT_NE(part.find(a.look), std::string::npos);
                }
            }
            const Difficulty& want = *difficulty(d);
            EXPECT_EQ(eggs, want.eggs);
            EXPECT_EQ(int(a.eggs.size()), want.eggs);
            EXPECT_EQ(target, want.target);
            EXPECT_EQ(guards, guardsOf(want));
            EXPECT_EQ(sentries, int(want.sentry));
            // The template's cubes and the design's own count must agree on whether there are any,
            // not on how many.
            EXPECT_EQ(cubes > 0, a.cubes > 0);
            // The route visits every egg and ends at the gate.
            for (const host::Vec2& e : a.eggs)
                EXPECT_NE(a.routeText.find(fmt::format("go {} {}\n", e.x, e.y)), std::string::npos);
            // The newline in the searched text matters: without it "go 1 2" would also be found
            // inside "go 1 25". The numbers go through the same default formatting the route must
            // use, so a change to fixed decimals there would break this match.
            EXPECT_NE(a.routeText.find(fmt::format("go {} {}\n", a.gate.x, a.gate.y)), std::string::npos);
        }
}

TEST(LevelDesigner, DesignsUseAllThreeLooks) {
    std::set<std::string> looks;
    // Twelve seeds at one difficulty are enough to meet each look. Comparing whole sets also fails
    // on a fourth look, not just on a missing one.
    for (std::uint64_t seed = 1; seed <= 12; ++seed) looks.insert(designLevel(seed, 5, 0, "x").look);
    EXPECT_EQ(looks, (std::set<std::string>{"meadow", "lagoon", "night"}));
}

// A small level: the player below, an egg, the gate above, and `extra` parts.
std::string fixture(const std::string& extra) {
    // Doubled braces are literal braces to fmt; the single pair near the end takes the extra
    // parts. It follows the last child directly, so a non-empty `extra` must begin with a comma,
    // while an empty one still leaves valid JSON.
    return fmt::format(R"({{ "root": {{ "name": "Level 90", "components": [ {{ "type": "Level" }} ], "children": [
  {{ "template": "templates/levels/parts/arena_meadow.json" }},
  {{ "template": "templates/player.json", "position": [0, 0, -8] }},
  {{ "template": "templates/egg.json", "name": "Egg A", "position": [0, 0.45, -4] }},
  {{ "template": "templates/exit_gate.json", "position": [0, 0, 7],
     "overrides": [ {{ "component": "ExitGate", "fields": {{ "_targetEggCount": 1 }} }} ] }}{} ] }} }})",
                       extra);
}

// The numbers are x and z: first the fixture's egg at z -4, then its gate at z 7. Both lie on the
// player's own line x 0, so this is also the straight walk.
constexpr const char* kRoute = "go 0 -4\ngo 0 7\n";

// Each test gets a fresh fixture object, and with it a temporary directory of its own, so a level
// file from one test can't reach another.
class CandidateProof : public testing::Test {
protected:
    // Without `useAuto` only the route proves the candidate.
    CandidateVerdict prove(const std::string& level, const std::string& route, bool useAuto = false) {
        const std::string file = _dir.file("level90.json");
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and can't
        // stand in a function that returns one.
        EXPECT_TRUE(host::Files::writeAtomic(file, level));
        // A copy, so lowering the slack limit here leaves the shared table as it was for other
        // tests.
        Difficulty band = *difficulty(1);
        band.minSlack = 2;
        return proveCandidate(file, route, kRoute, band, {.name = "level90", .useAuto = useAuto});
    }
    TempDir _dir;
};

TEST_F(CandidateProof, ACandidateTheStraightWalkWinsIsRefused) {
    // The route would prove the level too, as it is the same walk. The verdict must still be
    // Trivial: a working proof does not rescue a level the straight walk wins.
    const CandidateVerdict v = prove(fixture(""), kRoute);
    EXPECT_EQ(v.outcome, CandidateVerdict::Outcome::Trivial) << v.reason;
    EXPECT_NE(v.reason.find("straight walk completes it"), std::string::npos) << v.reason;
}

TEST_F(CandidateProof, ACandidateNoProverCompletesIsRefused) {
    // The gate is walled in on every side.
    const std::string box = R"(,
  { "template": "templates/levels/parts/wall_meadow.json", "name": "Box S", "position": [0, 0.5, 5], "scale": [5, 1, 0.5] },
  { "template": "templates/levels/parts/wall_meadow.json", "name": "Box N", "position": [0, 0.5, 9], "scale": [5, 1, 0.5] },
  { "template": "templates/levels/parts/wall_meadow.json", "name": "Box W", "position": [-2.5, 0.5, 7], "scale": [0.5, 1, 4.5] },
  { "template": "templates/levels/parts/wall_meadow.json", "name": "Box E", "position": [2.5, 0.5, 7], "scale": [0.5, 1, 4.5] })";
    // With the automatic solver switched on both provers get their try, so the reason must carry
    // the failure of each. A refused candidate leaves no script behind.
    const CandidateVerdict v = prove(fixture(box), kRoute, true);
    EXPECT_EQ(v.outcome, CandidateVerdict::Outcome::Unproved);
    EXPECT_NE(v.reason.find("the automatic solver:"), std::string::npos) << v.reason;
    EXPECT_NE(v.reason.find("the route:"), std::string::npos) << v.reason;
    EXPECT_TRUE(v.script.empty());
}

TEST_F(CandidateProof, AHedgeAcrossTheWayMakesItAProvenLevel) {
    // The straight walk runs into the hedge; the route goes round its end.
    const std::string hedge = R"(,
  { "template": "templates/levels/parts/wall_meadow.json", "name": "Hedge", "position": [-1, 0.3, 0], "scale": [10, 0.6, 0.6] })";
    // The hedge is centred west of the middle, so the way past it is in the east: the route
    // crosses from z -1 to z 1 at x 4.9 before it turns back to the gate.
    const CandidateVerdict v = prove(fixture(hedge), "go 0 -4\ngo 4.9 -1\ngo 4.9 1\ngather 1.5\ngo 0 7\n");
    EXPECT_EQ(v.outcome, CandidateVerdict::Outcome::Kept) << v.reason;
    EXPECT_EQ(v.provedBy, "route");
    EXPECT_GT(v.length, 0);
    // 2 is the minimum that prove() sets in its band, so a kept level can't have less.
    EXPECT_GE(v.slack, 2);
    EXPECT_NE(v.script.find("joystick"), std::string::npos);
}

TEST(LevelGeneration, TheSameSeedAndDifficultyWriteTheSameBytes) {
    TempDir one, two;
    std::vector<std::string> files;
    for (const TempDir* dir : {&one, &two}) {
        // Two workers for one run and one for the other: the choice never depends on them.
        const GenerateResult r = generateLevel(
            5, 1, {.outDir = dir->path(), .name = "level77", .workers = dir == &one ? 2 : 1, .slackLimit = 3});
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_EQ(r.verdict.outcome, CandidateVerdict::Outcome::Kept);
        // Overwritten by the second run, so the list checked after the loop is that run's. The
        // paths are relative to the output directory, which lets the same list open files in both.
        files = r.files;
    }
    EXPECT_EQ(files, (std::vector<std::string>{"templates/levels/level77.json", "levels/Level77.json",
                                               "solutions/level77.txt", "solutions/routes/level77.route"}));
    for (const std::string& f : files) {
        const std::optional<std::string> a = host::Files::readAll(one.file(f));
        // Needed before the comparison: two unreadable files would both give an empty optional and
        // count as equal.
        ASSERT_TRUE(a) << f;
        EXPECT_EQ(a, host::Files::readAll(two.file(f))) << f;
    }
    EXPECT_NE(host::Files::readAll(one.file(files[0]))->find("\"name\": \"Level 77\""), std::string::npos);
}

TEST(LevelGeneration, AnUnknownDifficultyIsRefused) {
    TempDir dir;
    const GenerateResult r = generateLevel(1, 11, {.outDir = dir.path()});
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, "no difficulty 11 (from 1 to 10)");
    // The number keeps its leading zero, and a name not in the level-and-digits form comes back
    // unchanged.
    EXPECT_EQ(rootNameFor("level07"), "Level 07");
    EXPECT_EQ(rootNameFor("mine"), "mine");
}

}  // namespace
}  // namespace levels
