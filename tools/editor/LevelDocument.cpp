/*
 * Reads a level template into a JSON tree, answers questions about the placements under its root
 * and writes the tree back. Text comes in through loadText, which checks the shape the queries
 * rely on before it replaces the tree. The queries go by placement index through part and work
 * their answers out from the JSON at each call, so nothing here needs refreshing after an edit to
 * the tree. The guard template's way points are the one input from outside the tree; they have to
 * be set before wayPointsOf can fill in points a placement does not override.
 */
#include "LevelDocument.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace editor {

namespace {
// part returns a reference, so its out-of-range answer needs an object that outlives the call.
const Json& emptyArray() {
    static const Json kEmpty = Json::array();  // immutable, shared by all documents
    return kEmpty;
}
bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}
bool contains(const std::string& s, const std::string& part) { return s.find(part) != std::string::npos; }
}  // namespace

// The names also serve as the default names of unnamed placements and, capitalised, as the base of
// new part names, so changing one changes both.
const char* partKindName(PartKind kind) {
    switch (kind) {
        case PartKind::Wall:
            return "wall";
        case PartKind::Egg:
            return "egg";
        case PartKind::Cube:
            return "cube";
        case PartKind::Guard:
            return "guard";
        case PartKind::Gate:
            return "gate";
        case PartKind::Player:
            return "player";
        case PartKind::Lane:
            return "lane";
        case PartKind::Sentry:
            return "sentry";
        case PartKind::Arena:
            return "arena";
        case PartKind::Terrain:
            return "terrain";
        case PartKind::Other:
            break;
    }
    return "part";
}

// `look` matters only for walls, lanes, arenas and terrains; the other kinds have one template for
// all looks. PartKind::Other has no template and gives an empty string.
std::string partTemplate(PartKind kind, const std::string& look) {
    switch (kind) {
        case PartKind::Wall:
            return "templates/levels/parts/wall_" + look + ".json";
        case PartKind::Egg:
            return "templates/egg.json";
        case PartKind::Cube:
            return "templates/cube.json";
        case PartKind::Guard:
            return "templates/guard.json";
        case PartKind::Gate:
            return "templates/exit_gate.json";
        case PartKind::Player:
            return "templates/player.json";
        case PartKind::Lane:
            return "templates/levels/parts/lane_" + look + ".json";
        case PartKind::Sentry:
            return "templates/levels/parts/sentry.json";
        case PartKind::Arena:
            return "templates/levels/parts/arena_" + look + ".json";
        case PartKind::Terrain:
            return "templates/levels/parts/terrain_" + look + ".json";
        case PartKind::Other:
            break;
    }
    return {};
}

// The reverse of partTemplate, and to be kept in step with it. Kinds that come in looks are
// recognised by a piece of the path, so "templates/levels/parts/wall_night.json" is a Wall
// whatever its look.
PartKind partKindOf(const std::string& t) {
    if (t == "templates/egg.json") return PartKind::Egg;
    if (t == "templates/cube.json") return PartKind::Cube;
    if (t == "templates/guard.json") return PartKind::Guard;
    if (t == "templates/exit_gate.json") return PartKind::Gate;
    if (t == "templates/player.json") return PartKind::Player;
    if (contains(t, "/parts/wall_")) return PartKind::Wall;
    if (contains(t, "/parts/lane_")) return PartKind::Lane;
    if (endsWith(t, "/parts/sentry.json")) return PartKind::Sentry;
    if (contains(t, "/parts/arena_")) return PartKind::Arena;
    if (contains(t, "/parts/terrain_")) return PartKind::Terrain;
    return PartKind::Other;
}

// The player gets no name, so nameOf falls back to "player" for it.
LevelDocument LevelDocument::blank(const std::string& name, const std::string& look) {
    LevelDocument d;
    Json root = Json::object();
    root["name"] = name;
    root["components"] = Json::array({Json{{"type", "Level"}}});
    Json children = Json::array();
    children.push_back(Json{{"template", partTemplate(PartKind::Arena, look)}});
    children.push_back(Json{{"template", partTemplate(PartKind::Terrain, look)}});
    children.push_back(Json{{"template", partTemplate(PartKind::Player, look)}, {"position", fromVec3({0, 0, -8})}});
    root["children"] = std::move(children);
    d._tree = Json::object();
    d._tree["root"] = std::move(root);
    return d;
}

// Opened as binary so that the parser sees the file's bytes unchanged. The path is put before the
// reason loadText gives.
bool LevelDocument::load(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (!loadText(text.str(), error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

// The tree is replaced only after the checks have passed, so a failed load leaves the document as
// it was. The checks guarantee a "root" object whose "children", if present, is an array;
// partCount and part index into them without looking again.
bool LevelDocument::loadText(const std::string& text, std::string& error) {
    JsonParse parsed = parseLevelJson(text);
    if (!parsed.error.empty()) {
        error = parsed.error;
        return false;
    }
    const Json& v = parsed.value;
    if (!v.is_object() || !v.contains("root") || !v["root"].is_object()) {
        error = "not a level template (no \"root\" object)";
        return false;
    }
    if (v["root"].contains("children") && !v["root"]["children"].is_array()) {
        error = "the root's \"children\" is not a list";
        return false;
    }
    _tree = std::move(parsed.value);
    return true;
}

// The new text replaces the old file by a rename, once it is completely written.
bool LevelDocument::save(const std::string& path, std::string& error) const {
    const std::string tmp = path + ".saving";
    {
        // The block closes the stream before the rename. The flush comes before the test so that
        // an error in writing out buffered text is noticed here.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << text();
        out.flush();
        if (!out) {
            error = "cannot write " + path;
            std::error_code ignored;
            std::filesystem::remove(tmp, ignored);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    if (ec) {
        error = "cannot write " + path + ": " + ec.message();
        // The message has already been built from `ec`, so it can be reused for the clean-up.
        std::filesystem::remove(tmp, ec);
        return false;
    }
    return true;
}

// Reads "root" without testing for it: the document must come from blank or a successful load.
int LevelDocument::partCount() const {
    const Json& root = _tree["root"];
    return root.contains("children") ? int(root["children"].size()) : 0;
}

// Out of range gives an empty array, not an object, so the is_object() tests in the queries fail
// and they return their defaults. The reference points into the tree and must not be kept across
// an edit.
const Json& LevelDocument::part(int index) const {
    if (index < 0 || index >= partCount()) return emptyArray();
    return _tree["root"]["children"][std::size_t(index)];
}

PartKind LevelDocument::kindOf(int index) const {
    const Json& p = part(index);
    if (!p.is_object() || !p.contains("template") || !p["template"].is_string()) return PartKind::Other;
    return partKindOf(p["template"].get<std::string>());
}

// An unnamed placement takes the name of its kind, so several may share a name such as "egg".
std::string LevelDocument::nameOf(int index) const {
    const Json& p = part(index);
    if (p.is_object() && p.contains("name") && p["name"].is_string()) return p["name"].get<std::string>();
    return partKindName(kindOf(index));
}

host::Vec3 LevelDocument::positionOf(int index) const {
    const Json& p = part(index);
    return p.is_object() && p.contains("position") ? toVec3(p["position"]) : host::Vec3{};
}

float LevelDocument::yawOf(int index) const {
    const Json& p = part(index);
    return p.is_object() && p.contains("rotation") ? toVec3(p["rotation"]).y : 0.0f;
}

// The default is (1, 1, 1), both for a missing scale and for one that is not three numbers.
host::Vec3 LevelDocument::scaleOf(int index) const {
    const Json& p = part(index);
    return p.is_object() && p.contains("scale") ? toVec3(p["scale"], {1, 1, 1}) : host::Vec3{1, 1, 1};
}

Json::json_pointer LevelDocument::partsPointer() { return Json::json_pointer("/root/children"); }
// Appends the index as an array step: 3 gives "/root/children/3".
Json::json_pointer LevelDocument::partPointer(int index) { return partsPointer() / std::size_t(index); }

// Entries with a "component" are passed over even when their path matches, because they set fields
// of a component and not the object's own place. The first match wins.
int LevelDocument::overrideIndex(int index, const std::string& path) const {
    const Json& p = part(index);
    if (!p.is_object() || !p.contains("overrides") || !p["overrides"].is_array()) return -1;
    const Json& list = p["overrides"];
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].is_object() && list[i].value("path", std::string()) == path && !list[i].contains("component"))
            return int(i);
    return -1;
}

// A match is sure to have a "children" array, which lets the callers index into it directly.
int LevelDocument::ownPathIndex(int index) const {
    const Json& p = part(index);
    if (!p.is_object() || !p.contains("children") || !p["children"].is_array()) return -1;
    const Json& list = p["children"];
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].is_object() && list[i].value("name", std::string()) == kOwnPathName &&
            list[i].contains("children") && list[i]["children"].is_array())
            return int(i);
    return -1;
}

std::vector<host::Vec3> LevelDocument::wayPointsOf(int index) const {
    std::vector<host::Vec3> points;
    if (kindOf(index) != PartKind::Guard) return points;
    if (const int own = ownPathIndex(index); own >= 0) {
        // A point without a position still takes its slot, at the placement itself, so that
        // indices here equal indices in the JSON.
        for (const Json& point : part(index)["children"][std::size_t(own)]["children"])
            points.push_back(point.is_object() && point.contains("position") ? toVec3(point["position"])
                                                                             : host::Vec3{});
        return points;
    }
    // The template's points; without them (no template read) the overrides from Point 0 on.
    const std::size_t count = _templateWayPoints.size();
    // Runs through the template's points and then on while overrides exist. With 3 template points
    // and overrides for Point 1 and Point 3 the result has 4 points: 0 and 2 from the template, 1
    // and 3 from the overrides. Without template points the first gap ends the list: overrides 0,
    // 1 and 3 give 2 points.
    for (std::size_t k = 0;; ++k) {
        const int o = overrideIndex(index, "Path/Point " + std::to_string(k));
        if (k >= count && o < 0) break;
        host::Vec3 point = k < count ? _templateWayPoints[k] : host::Vec3{};
        if (o >= 0) {
            const Json& entry = part(index)["overrides"][std::size_t(o)];
            // The template's point is the fallback for a position that is not three numbers.
            if (entry.contains("position")) point = toVec3(entry["position"], point);
        }
        points.push_back(point);
    }
    return points;
}

std::optional<host::Vec3> LevelDocument::wayPointOf(int index, int point) const {
    const std::vector<host::Vec3> points = wayPointsOf(index);
    if (point < 0 || point >= int(points.size())) return std::nullopt;
    return points[std::size_t(point)];
}

std::string LevelDocument::look() const {
    for (int i = 0; i < partCount(); ++i) {
        if (kindOf(i) != PartKind::Arena) continue;
        const std::string t = part(i)["template"].get<std::string>();
        // kindOf returned Arena, so the template is a string that contains "arena_" and the search
        // succeeds. 6 is the length of "arena_" and 5 that of ".json": "arena_night.json" becomes
        // "night".
        const std::size_t at = t.find("arena_");
        std::string look = t.substr(at + 6);
        if (endsWith(look, ".json")) look.resize(look.size() - 5);
        return look;
    }
    return "meadow";
}

// Compares with nameOf, so an unnamed part is found by its kind's name; with duplicates the first
// in the list is returned.
int LevelDocument::findPart(const std::string& name) const {
    for (int i = 0; i < partCount(); ++i)
        if (nameOf(i) == name) return i;
    return -1;
}

// All or nothing: one element that is not a number gives the whole fallback, never a mix.
host::Vec3 toVec3(const Json& v, host::Vec3 fallback) {
    if (!v.is_array() || v.size() != 3) return fallback;
    for (const Json& e : v)
        if (!e.is_number()) return fallback;
    return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

// 1.23456 becomes 1.235. -0.0004 rounds to a negative zero, which the last line turns into plain
// 0.
double roundPlace(double v) {
    double r = std::round(v * 1000.0) / 1000.0;
    return r == 0.0 ? 0.0 : r;  // no "-0"
}

Json fromVec3(host::Vec3 v) {
    Json out = Json::array();
    for (float c : {v.x, v.y, v.z}) {
        // Rounding happens in double, which also drops the noise of the float: 0.1f widens to
        // 0.10000000149 and comes out as 0.1.
        const double r = roundPlace(c);
        // The bound keeps the value well within the range of long long before the cast.
        if (r == std::floor(r) && std::fabs(r) < 1e9)
            out.push_back(static_cast<long long>(r));  // whole numbers as the files write them: 0, -8
        else
            out.push_back(r);
    }
    return out;
}

}  // namespace editor
