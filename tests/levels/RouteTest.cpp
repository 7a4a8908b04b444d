// Reading routes: every command with its numbers, and errors that name the line.
#include <gtest/gtest.h>

#include "Route.h"

namespace levels {
namespace {

TEST(Route, ReadsEveryCommand) {
    std::string error;
    const std::optional<Route> route = parseRoute(
        "# a comment\n"
        "go 1.5 -2\n"
        "go 0 3 0.4   # with a radius\n"
        "via -1 4\n"
        "face 2 2\n"
        "\n"
        "wait 0.5\n"
        "until Guard Patrol 2 z > 1.25\n"
        "gather 1.2\n"
        "hold\n"
        "release\n",
        "test.route", error);
    ASSERT_TRUE(route) << error;
    // The text has eleven lines; the comment and the blank one give no step, which leaves nine.
    // Asserted, since the indexing below relies on it.
    ASSERT_EQ(route->steps.size(), 9u);
    using K = RouteStep::Kind;
    const RouteStep* s = route->steps.data();
    EXPECT_EQ(s[0].kind, K::Go);
    EXPECT_EQ(s[0].point.x, 1.5f);
    // The point has two parts, so the route's Z is kept in y.
    EXPECT_EQ(s[0].point.y, -2.0f);
    // A go without a third number gets the radius 0.1, and the next one sets its own, 0.4. A via
    // gets 0.6. The same field holds the number of a wait and the bound of an until.
    EXPECT_EQ(s[0].value, 0.1f);
    EXPECT_EQ(s[0].line, 2);
    EXPECT_EQ(s[1].value, 0.4f);
    EXPECT_EQ(s[2].kind, K::Via);
    EXPECT_EQ(s[2].value, 0.6f);
    EXPECT_EQ(s[3].kind, K::Face);
    EXPECT_EQ(s[4].kind, K::Wait);
    EXPECT_EQ(s[4].value, 0.5f);
    EXPECT_EQ(s[4].line, 7);
    EXPECT_EQ(s[5].kind, K::Until);
    // A name may contain spaces and digits, so only what follows it, "z > 1.25", is axis, sign and
    // bound.
    EXPECT_EQ(s[5].name, "Guard Patrol 2");
    EXPECT_EQ(s[5].axis, 'z');
    EXPECT_TRUE(s[5].above);
    EXPECT_EQ(s[5].value, 1.25f);
    EXPECT_EQ(s[6].kind, K::Gather);
    EXPECT_EQ(s[7].kind, K::Hold);
    EXPECT_EQ(s[8].kind, K::Release);
}

TEST(Route, ErrorsNameTheLine) {
    // Besides wrong words and counts, the rows pin some finer rules: via takes no radius of its
    // own, a wait cannot be negative, and in "until x < 1" the x is read as the axis, which leaves
    // no name.
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"jump 1 2\n", "r:1: unknown command 'jump'"},
        {"go 1\n", "r:1: go needs X Z"},
        {"wait 1\nvia 1 2 3\n", "r:2: via needs X Z"},
        {"go 1 2 wide\n", "r:1: go's radius is not a number"},
        {"go 1 x\n", "r:1: go needs X Z"},
        {"wait -1\n", "r:1: wait needs a number"},
        {"gather\n", "r:1: gather needs a number"},
        {"until Guard y > 1\n", "r:1: until needs NAME x|z <|> VALUE"},
        {"until x < 1\n", "r:1: until needs NAME x|z <|> VALUE"},
        {"hold 1\n", "r:1: hold takes nothing"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(parseRoute(c.text, "r", error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

}  // namespace
}  // namespace levels
