/*
 * Turns editing actions on level parts into EditCommands without changing the document. A command
 * is a label and a list of JSON edits, each with a pointer, the value before (none when something
 * is added) and the value after (none when something is removed). Edits in a list build on one
 * another, so later pointers use the indices that hold after the earlier edits. An empty list
 * means there is nothing to do or the request is not allowed. Indices and old values are taken
 * from the document as it stands, so a command fits only that state.
 */
#include "LevelEdits.h"

#include <cctype>
#include <cmath>

namespace editor {

namespace {

// toupper is undefined for negative values other than EOF, hence the cast to unsigned char.
std::string capitalised(std::string s) {
    if (!s.empty()) s[0] = char(std::toupper(static_cast<unsigned char>(s[0])));
    return s;
}

// "Egg 3" when "Egg 1" and "Egg 2" (or any "Egg 2") are in use.
std::string freshName(const LevelDocument& doc, PartKind kind) {
    // The base is "Egg " with a capital and a space, so unnamed parts, which nameOf calls "egg",
    // are not counted. Numbers freed below the highest are not reused: with only "Egg 5" left the
    // next is "Egg 6".
    const std::string base = capitalised(partKindName(kind)) + " ";
    int highest = 0;
    for (int i = 0; i < doc.partCount(); ++i) {
        const std::string name = doc.nameOf(i);
        if (name.rfind(base, 0) != 0) continue;
        try {
            std::size_t used = 0;
            const int n = std::stoi(name.substr(base.size()), &used);
            // The number must take up the whole rest of the name, so "Egg 2 old" does not count. A
            // rest that does not start with a number, or is too large for an int, makes stoi throw
            // and is skipped as well.
            if (used == name.size() - base.size()) highest = std::max(highest, n);
        } catch (const std::exception&) {
        }
    }
    return base + std::to_string(highest + 1);
}

// The y a part's position gets on the ground. Only a wall depends on its scale: half its height,
// so 0.6 high gives 0.3. scalePart has to use the same rule as addPart.
float standingHeight(PartKind kind, host::Vec3 scale) {
    switch (kind) {
        case PartKind::Egg:
            return 0.45f;
        case PartKind::Cube:
            return 0.4f;
        case PartKind::Wall:
            return scale.y * 0.5f;
        case PartKind::Lane:
            return 0.008f;
        default:
            return 0.0f;
    }
}

// Sets member `key` of the placement (adds it when missing).
JsonEdit setMember(const LevelDocument& doc, int index, const std::string& key, Json value) {
    const Json& p = doc.part(index);
    JsonEdit e{LevelDocument::partPointer(index) / key, std::nullopt, std::move(value)};
    // `before` stays empty when the member is missing, which makes the edit an addition; undoing
    // it then means removing the member, not restoring a value.
    if (p.contains(key)) e.before = p[key];
    return e;
}

bool valid(const LevelDocument& doc, int index) { return index >= 0 && index < doc.partCount(); }

}  // namespace

// Arena, terrain and unknown kinds are refused with an empty command. Only x and z of `ground` are
// used; the height comes from standingHeight.
EditCommand addPart(const LevelDocument& doc, PartKind kind, host::Vec3 ground) {
    EditCommand c{"add " + std::string(partKindName(kind)), {}};
    if (kind == PartKind::Other || kind == PartKind::Arena || kind == PartKind::Terrain) return c;
    Json part = Json::object();
    part["template"] = partTemplate(kind, doc.look());
    if (kind != PartKind::Player) part["name"] = freshName(doc, kind);
    host::Vec3 scale{1, 1, 1};
    // The scale is set before the position because a wall's height above the ground is derived
    // from it.
    if (kind == PartKind::Wall) scale = {2, 0.6f, 0.6f};
    if (kind == PartKind::Lane) scale = {1.3f, 0.008f, 6};
    part["position"] = fromVec3({ground.x, standingHeight(kind, scale), ground.z});
    if (kind == PartKind::Wall || kind == PartKind::Lane) part["scale"] = fromVec3(scale);
    if (kind == PartKind::Guard) {
        Json overrides = Json::array();
        // Gives the points z = -2, 0 and 2 relative to the guard, a straight patrol through its
        // own place.
        for (int i = 0; i < 3; ++i)
            overrides.push_back(Json{{"path", "Path/Point " + std::to_string(i)},
                                     {"position", fromVec3({0, 0, -2.0f + 2.0f * float(i)})}});
        part["overrides"] = std::move(overrides);
    }
    if (kind == PartKind::Gate) {
        int eggs = 0;
        // The comparison adds 1 for an egg and 0 otherwise. The target is at least 1, even in a
        // level without eggs yet; matchGateToEggs brings it up to date later.
        for (int i = 0; i < doc.partCount(); ++i) eggs += doc.kindOf(i) == PartKind::Egg;
        part["overrides"] =
            Json::array({Json{{"component", "ExitGate"}, {"fields", Json{{"_targetEggCount", std::max(eggs, 1)}}}}});
    }
    // An index one past the last placement appends the part, so existing indices do not change.
    c.edits.push_back({LevelDocument::partPointer(doc.partCount()), std::nullopt, std::move(part)});
    return c;
}

EditCommand movePart(const LevelDocument& doc, int index, host::Vec3 position) {
    EditCommand c{"move " + doc.nameOf(index), {}};
    if (!valid(doc, index)) return c;
    Json value = fromVec3(position);
    // Compares after rounding: a drag too small to change the third decimal gives an empty command
    // and no undo step. JSON numbers compare by value, so a stored 2.0 equals a new 2.
    if (doc.part(index).contains("position") && doc.part(index)["position"] == value) return c;
    c.edits.push_back(setMember(doc, index, "position", std::move(value)));
    return c;
}

EditCommand rotatePart(const LevelDocument& doc, int index, float degrees) {
    EditCommand c{"turn " + doc.nameOf(index), {}};
    if (!valid(doc, index) || degrees == 0.0f) return c;
    // fmod keeps the sign of its input, so negative results are lifted into 0 to 360: a yaw of 10
    // turned by -30 gives -20, then 340.
    float yaw = std::fmod(doc.yawOf(index) + degrees, 360.0f);
    if (yaw < 0) yaw += 360.0f;
    // The rotation is written as yaw alone, with x and z at 0.
    c.edits.push_back(setMember(doc, index, "rotation", fromVec3({0, yaw, 0})));
    return c;
}

EditCommand scalePart(const LevelDocument& doc, int index, host::Vec3 scale) {
    EditCommand c{"resize " + doc.nameOf(index), {}};
    if (!valid(doc, index)) return c;
    // The lower limits keep a part from shrinking to nothing or turning inside out. The one for y
    // is the thickness addPart gives a lane, so lanes can stay flat.
    scale = {std::max(scale.x, 0.1f), std::max(scale.y, 0.008f), std::max(scale.z, 0.1f)};
    c.edits.push_back(setMember(doc, index, "scale", fromVec3(scale)));
    const PartKind kind = doc.kindOf(index);
    // A wall's y is half its height, so a new height needs a new position in the same command:
    // scaled to 1 high, it moves to y = 0.5. One undo then takes back both.
    if (kind == PartKind::Wall) {
        host::Vec3 p = doc.positionOf(index);
        p.y = standingHeight(kind, scale);
        c.edits.push_back(setMember(doc, index, "position", fromVec3(p)));
    }
    return c;
}

EditCommand deletePart(const LevelDocument& doc, int index) {
    EditCommand c{"delete " + doc.nameOf(index), {}};
    if (!valid(doc, index)) return c;
    // The whole placement is kept as the value before, so that it can be put back. Placements
    // after it move down by one index once the edit is applied.
    c.edits.push_back({LevelDocument::partPointer(index), doc.part(index), std::nullopt});
    return c;
}

// Writes to the place wayPointsOf reads the point from: the guard's own path if it has one,
// otherwise an existing override, otherwise a new override. An unchanged position gives an empty
// command.
EditCommand moveWayPoint(const LevelDocument& doc, int index, int point, host::Vec3 world) {
    EditCommand c{"move way point " + std::to_string(point) + " of " + doc.nameOf(index), {}};
    if (!valid(doc, index) || doc.kindOf(index) != PartKind::Guard || point < 0) return c;
    const host::Vec3 at = doc.positionOf(index);
    // Way points are stored relative to the placement: for a guard at (3, 0, -8), a world point
    // (5, 0, -6) becomes (2, 0, 2).
    const Json value = fromVec3({world.x - at.x, 0, world.z - at.z});
    if (const int own = doc.ownPathIndex(index); own >= 0) {
        const Json& points = doc.part(index)["children"][std::size_t(own)]["children"];
        if (std::size_t(point) >= points.size() || !points[std::size_t(point)].is_object()) return c;
        const Json& entry = points[std::size_t(point)];
        if (entry.contains("position") && entry["position"] == value) return c;
        const Json::json_pointer where = LevelDocument::partPointer(index) / "children" / std::size_t(own) /
                                         "children" / std::size_t(point) / "position";
        c.edits.push_back(
            {where, entry.contains("position") ? std::optional<Json>(entry["position"]) : std::nullopt, value});
        return c;
    }
    const std::string path = "Path/Point " + std::to_string(point);
    const int o = doc.overrideIndex(index, path);
    const Json& p = doc.part(index);
    if (o >= 0) {
        const Json& entry = p["overrides"][std::size_t(o)];
        const Json::json_pointer where = LevelDocument::partPointer(index) / "overrides" / std::size_t(o) / "position";
        if (entry.contains("position") && entry["position"] == value) return c;
        c.edits.push_back(
            {where, entry.contains("position") ? std::optional<Json>(entry["position"]) : std::nullopt, value});
        return c;
    }
    // An element can only be added to an array that exists, so a missing "overrides" is first
    // created empty and the new entry then goes in at index 0.
    if (!p.contains("overrides")) c.edits.push_back(setMember(doc, index, "overrides", Json::array()));
    const std::size_t count = p.contains("overrides") ? p["overrides"].size() : 0;
    c.edits.push_back({LevelDocument::partPointer(index) / "overrides" / count, std::nullopt,
                       Json{{"path", path}, {"position", value}}});
    return c;
}

// Stores `points`, given relative to the placement, as the guard's own path. The points are
// renumbered from 0 in list order and their y is set to 0. Lists shorter than kMinWayPoints are
// refused.
EditCommand setWayPoints(const LevelDocument& doc, int index, const std::vector<host::Vec3>& points,
                         const std::string& label) {
    EditCommand c{label, {}};
    if (!valid(doc, index) || doc.kindOf(index) != PartKind::Guard || int(points.size()) < kMinWayPoints) return c;
    const std::string name = doc.nameOf(index);
    // The guard refers to its path as "<name>/Patrol", so a slash in the name would read as one
    // more step of the path.
    if (name.find('/') != std::string::npos) return c;
    Json list = Json::array();
    for (std::size_t k = 0; k < points.size(); ++k)
        list.push_back(
            Json{{"name", "Point " + std::to_string(k)}, {"position", fromVec3({points[k].x, 0, points[k].z})}});
    const Json& p = doc.part(index);
    const Json::json_pointer at = LevelDocument::partPointer(index);
    // The guard already walks its own path, so only the list of points is replaced, in one edit,
    // and the reference to it stays.
    if (const int own = doc.ownPathIndex(index); own >= 0) {
        const Json& before = p["children"][std::size_t(own)]["children"];
        if (before != list) c.edits.push_back({at / "children" / std::size_t(own) / "children", before, list});
        return c;
    }
    // From the template's points to a path of its own: the "Path/Point N" overrides go (last
    // first, so the indices of those before stay), the guard is pointed at the new path, and the
    // path is added as the placement's last child.
    if ((p.contains("overrides") && !p["overrides"].is_array()) ||
        (p.contains("children") && !p["children"].is_array()))
        return c;  // not a placement this editor can extend
    // Mixing an element with a temporary makes the result a copy, which this reference keeps alive
    // to the end of the function.
    const Json& overrides = p.contains("overrides") ? p["overrides"] : Json::array();
    std::vector<std::size_t> stale;
    int guardOverride = -1;
    std::size_t staleBefore = 0;  // stale overrides before the guard's
    for (std::size_t i = 0; i < overrides.size(); ++i) {
        const Json& o = overrides[i];
        if (!o.is_object()) continue;
        const std::string path = o.value("path", std::string());
        if (path.rfind("Path/Point ", 0) == 0 && !o.contains("component")) stale.push_back(i);
        // The first usable "Guard" override is reused, so that its other fields survive. Later
        // ones are left alone.
        if (guardOverride < 0 && path == "Guard" && o.value("component", std::string()) == "Guard" &&
            o.contains("fields") && o["fields"].is_object()) {
            guardOverride = int(i);
            staleBefore = stale.size();
        }
    }
    // Tests k before lowering it, so the unsigned index counts down to 0 and stops without
    // wrapping.
    for (std::size_t k = stale.size(); k-- > 0;)
        c.edits.push_back({at / "overrides" / stale[k], overrides[stale[k]], std::nullopt});
    const Json ref = Json{{"ref", name + "/" + kOwnPathName}};
    if (guardOverride >= 0) {
        const Json& fields = overrides[std::size_t(guardOverride)]["fields"];
        // The stale entries are gone when this edit applies, so the index drops by those that
        // stood before it. With [Point 0, Point 1, Guard, Point 2] the guard's entry is at 2 with
        // 2 stale ones before it, and ends up at 0.
        c.edits.push_back({at / "overrides" / (std::size_t(guardOverride) - staleBefore) / "fields" / "_pathParent",
                           fields.contains("_pathParent") ? std::optional<Json>(fields["_pathParent"]) : std::nullopt,
                           ref});
    } else {
        if (!p.contains("overrides")) c.edits.push_back(setMember(doc, index, "overrides", Json::array()));
        // Appends after the entries that remain: 3 overrides, all of them stale, give index 0.
        c.edits.push_back({at / "overrides" / (overrides.size() - stale.size()), std::nullopt,
                           Json{{"path", "Guard"}, {"component", "Guard"}, {"fields", Json{{"_pathParent", ref}}}}});
    }
    const Json path = Json{{"name", kOwnPathName}, {"children", std::move(list)}};
    // A "children" that is not an array was turned away above, so the other branch means that
    // there is none yet.
    if (p.contains("children") && p["children"].is_array())
        c.edits.push_back({at / "children" / p["children"].size(), std::nullopt, path});
    else
        c.edits.push_back(setMember(doc, index, "children", Json::array({path})));
    return c;
}

// `after` is the index of the point the new one follows: with points 0, 1 and 2 and after = 0, the
// new point becomes 1 and the old 1 and 2 become 2 and 3. Since setWayPoints does the writing, a
// guard still on the template's points gets a path of its own. Parts that are not guards have no
// way points, so the range check turns them away.
EditCommand insertWayPoint(const LevelDocument& doc, int index, int after, host::Vec3 world) {
    std::vector<host::Vec3> points = doc.wayPointsOf(index);
    const std::string label = "add way point " + std::to_string(after + 1) + " to " + doc.nameOf(index);
    if (after < 0 || after >= int(points.size())) return {label, {}};
    const host::Vec3 at = doc.positionOf(index);
    points.insert(points.begin() + after + 1, host::Vec3{world.x - at.x, 0, world.z - at.z});
    return setWayPoints(doc, index, points, label);
}

// Refused when it would leave fewer than kMinWayPoints: 3 points may become 2, but 2 stay 2. As
// with inserting, a guard on the template's points changes to a path of its own, since a template
// point cannot be left out by an override.
EditCommand removeWayPoint(const LevelDocument& doc, int index, int point) {
    std::vector<host::Vec3> points = doc.wayPointsOf(index);
    const std::string label = "remove way point " + std::to_string(point) + " of " + doc.nameOf(index);
    if (point < 0 || point >= int(points.size()) || int(points.size()) <= kMinWayPoints) return {label, {}};
    points.erase(points.begin() + point);
    return setWayPoints(doc, index, points, label);
}

// Changes a field in the first override of `component` that has no "path" and has a "fields"
// object; if none fits, a new override is appended. An equal value gives an empty command.
EditCommand setComponentField(const LevelDocument& doc, int index, const std::string& component,
                              const std::string& field, const Json& value) {
    EditCommand c{"set " + component + "." + field + " of " + doc.nameOf(index), {}};
    if (!valid(doc, index)) return c;
    const Json& p = doc.part(index);
    if (p.contains("overrides") && p["overrides"].is_array()) {
        const Json& list = p["overrides"];
        for (std::size_t i = 0; i < list.size(); ++i) {
            const Json& o = list[i];
            // An override with a "path" is for an object below the placement's root, so it is not
            // the one meant here even if the component has the same name.
            if (!o.is_object() || o.value("component", std::string()) != component || o.contains("path")) continue;
            if (!o.contains("fields") || !o["fields"].is_object()) continue;
            const Json::json_pointer where = LevelDocument::partPointer(index) / "overrides" / i / "fields" / field;
            if (o["fields"].contains(field) && o["fields"][field] == value) return c;
            c.edits.push_back(
                {where, o["fields"].contains(field) ? std::optional<Json>(o["fields"][field]) : std::nullopt, value});
            return c;
        }
    }
    // As in moveWayPoint, the array has to exist before the entry is added to it.
    if (!p.contains("overrides")) c.edits.push_back(setMember(doc, index, "overrides", Json::array()));
    const std::size_t count = p.contains("overrides") ? p["overrides"].size() : 0;
    c.edits.push_back({LevelDocument::partPointer(index) / "overrides" / count, std::nullopt,
                       Json{{"component", component}, {"fields", Json{{field, value}}}}});
    return c;
}

// from[k] is replaced by to[k]; entries without a partner in the other list are ignored. Templates
// are compared as they are in the document, so swapping A to B and B to A in one call exchanges
// them.
EditCommand swapTemplates(const LevelDocument& doc, const std::vector<std::string>& from,
                          const std::vector<std::string>& to) {
    EditCommand c{"swap templates", {}};
    for (int i = 0; i < doc.partCount(); ++i) {
        const Json& p = doc.part(i);
        if (!p.is_object() || !p.contains("template") || !p["template"].is_string()) continue;
        const std::string t = p["template"].get<std::string>();
        for (std::size_t k = 0; k < from.size() && k < to.size(); ++k) {
            if (from[k] != t || to[k] == t) continue;
            c.edits.push_back(setMember(doc, i, "template", to[k]));
            // The first pair that applies wins, which keeps it to one edit per placement.
            break;
        }
    }
    return c;
}

// Sets the first gate's target to the number of eggs. Without a gate or without eggs nothing is
// changed, so the target is never set to 0 here.
EditCommand matchGateToEggs(const LevelDocument& doc) {
    int eggs = 0, gate = -1;
    for (int i = 0; i < doc.partCount(); ++i) {
        eggs += doc.kindOf(i) == PartKind::Egg;
        if (doc.kindOf(i) == PartKind::Gate && gate < 0) gate = i;
    }
    if (gate < 0 || eggs == 0) return {"count the eggs", {}};
    EditCommand c = setComponentField(doc, gate, "ExitGate", "_targetEggCount", eggs);
    // Replaces the label setComponentField made from the field's name, for the undo step to read
    // like the action.
    c.label = "count the eggs";
    return c;
}

}  // namespace editor
