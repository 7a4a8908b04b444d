/*
 * Turns route text into a list of steps, line by line: the comment is cut off, the rest is split
 * at white space, and the first word picks the branch that checks and fills one step. The first
 * bad line ends the parse with a "source:line" message and no route, so a caller gets a complete
 * route or nothing.
 */
#include "Route.h"

#include <charconv>
#include <sstream>

#include <fmt/format.h>

namespace levels {

namespace {

// Accepts a word only if it is a number to its last character: "1.5" passes, while "1.5x" leaves
// the end pointer short and is refused.
bool number(const std::string& word, float& out) {
    const char* end = word.data() + word.size();
    auto r = std::from_chars(word.data(), end, out);
    return r.ec == std::errc() && r.ptr == end;
}

}  // namespace

std::optional<Route> parseRoute(std::string_view text, const std::string& source, std::string& error) {
    Route route;
    route.source = source;
    std::istringstream lines{std::string(text)};
    std::string line;
    int lineNo = 0;
    auto fail = [&](const std::string& what) {
        error = fmt::format("{}:{}: {}", source, lineNo, what);
        return std::nullopt;
    };
    while (std::getline(lines, line)) {
        ++lineNo;
        if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::istringstream in(line);
        std::vector<std::string> w;
        for (std::string word; in >> word;) w.push_back(word);
        if (w.empty()) continue;
        RouteStep s;
        s.line = lineNo;
        const std::string& cmd = w[0];
        // Reads consecutive words, starting at index `from`, into the given floats. A failure can
        // leave the first ones already set, which does no harm because the callers then drop the
        // step.
        auto numbers = [&](std::size_t from, std::size_t count, std::initializer_list<float*> out) {
            if (w.size() < from + count) return false;
            std::size_t i = from;
            for (float* o : out) {
                if (i >= w.size() || !number(w[i], *o)) return false;
                ++i;
            }
            return true;
        };
        if (cmd == "go" || cmd == "via" || cmd == "face") {
            s.kind = cmd == "go" ? RouteStep::Kind::Go : cmd == "via" ? RouteStep::Kind::Via : RouteStep::Kind::Face;
            // Set before the optional radius is read, so a fourth word of `go` overrides it.
            s.value = cmd == "via" ? 0.6f : 0.1f;
            const std::size_t expected = cmd == "go" ? 4 : 3;
            if (w.size() < 3 || w.size() > expected || !numbers(1, 2, {&s.point.x, &s.point.y}))
                return fail(cmd + " needs X Z");
            if (w.size() == 4 && !numbers(3, 1, {&s.value})) return fail("go's radius is not a number");
        } else if (cmd == "wait" || cmd == "gather") {
            s.kind = cmd == "wait" ? RouteStep::Kind::Wait : RouteStep::Kind::Gather;
            if (w.size() != 2 || !numbers(1, 1, {&s.value}) || s.value < 0) return fail(cmd + " needs a number");
        } else if (cmd == "until") {
            s.kind = RouteStep::Kind::Until;
            const std::size_t n = w.size();
            // The last three words are fixed and the name takes what lies between, so it is
            // checked from the end. In "until Big Gate x > 3" n is 6: w[3] is the axis, w[5] the
            // bound, and words 1 and 2 make the name "Big Gate".
            if (n < 5 || (w[n - 3] != "x" && w[n - 3] != "z") || (w[n - 2] != "<" && w[n - 2] != ">") ||
                !numbers(n - 1, 1, {&s.value}))
                return fail("until needs NAME x|z <|> VALUE");
            for (std::size_t i = 1; i + 3 < n; ++i) s.name += (i > 1 ? " " : "") + w[i];
            s.axis = w[n - 3][0];
            s.above = w[n - 2] == ">";
        } else if (cmd == "hold" || cmd == "release") {
            s.kind = cmd == "hold" ? RouteStep::Kind::Hold : RouteStep::Kind::Release;
            if (w.size() != 1) return fail(cmd + " takes nothing");
        } else {
            return fail("unknown command '" + cmd + "'");
        }
        route.steps.push_back(std::move(s));
    }
    return route;
}

}  // namespace levels
