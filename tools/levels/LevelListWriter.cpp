/*
 * Adds a template to the scene's level list by editing JSON files on disk. The scene is parsed and
 * must dump back to the same bytes, its one `_levels` array is searched for the template, the
 * LevelSO file is reused or written, and only then is the scene saved. The search hands out
 * pointers into the parsed tree, so that tree must stay alive and in place until the final dump.
 */
#include "LevelListWriter.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

#include <fmt/format.h>

#include "LevelJson.h"
#include "LevelList.h"
#include "host/files/Files.h"

namespace levels {

namespace {

constexpr const char* kScene = "scenes/Main.json";

// Binary mode keeps line ends as they are on disk, which the byte comparison in appendToLevelList
// depends on. An empty file gives an empty string, not nullopt.
std::optional<std::string> readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The scene's level list: the `_levels` of every LevelManager component in the tree.
void findLevelLists(Json& node, std::vector<Json*>& out) {
    if (node.is_object()) {
        if (node.value("type", std::string()) == "LevelManager" && node.contains("fields") &&
            node["fields"].is_object() && node["fields"].contains("_levels"))
            out.push_back(&node["fields"]["_levels"]);
        // The search goes on below a match too, so a manager nested in another one is also
        // counted.
        for (auto& [key, value] : node.items()) findLevelLists(value, out);
    } else if (node.is_array()) {
        for (Json& element : node) findLevelLists(element, out);
    }
}

// The template a LevelSO file names ("levelPrefab"); none when it is unreadable or names none.
std::optional<std::string> levelPrefabOf(const std::string& root, const std::string& levelAsset) {
    std::optional<std::string> text = readText(root + "/" + levelAsset);
    if (!text) return std::nullopt;
    JsonParse parsed = parseLevelJson(*text);
    if (!parsed.error.empty()) return std::nullopt;
    const Json::json_pointer at("/fields/levelPrefab/asset");
    if (!parsed.value.contains(at) || !parsed.value[at].is_string()) return std::nullopt;
    return parsed.value[at].get<std::string>();
}

}  // namespace

std::string levelAssetFor(const std::string& templatePath) {
    std::string name = std::filesystem::path(templatePath).stem().string();
    // toupper needs a value in unsigned char's range, and an empty stem has no first letter to
    // change.
    if (!name.empty()) name[0] = char(std::toupper(static_cast<unsigned char>(name[0])));
    return "levels/" + name + ".json";
}

ListAppend appendToLevelList(const std::string& assetDir, const std::string& templatePath, std::string& error) {
    const std::string root = assetRoot(assetDir);
    const std::string scenePath = root + "/" + kScene;
    const std::optional<std::string> text = readText(scenePath);
    if (!text) {
        error = fmt::format("cannot read {}", kScene);
        return ListAppend::Failed;
    }
    JsonParse scene = parseLevelJson(*text);
    if (!scene.error.empty()) {
        error = fmt::format("{}: {}", kScene, scene.error);
        return ListAppend::Failed;
    }
    // Written back only when that changes nothing but the new entry.
    if (scene.value.dump(2) + "\n" != *text) {
        error = fmt::format("{} is not in its written format (two-space indented JSON); add the level by hand", kScene);
        return ListAppend::Failed;
    }
    std::vector<Json*> lists;
    findLevelLists(scene.value, lists);
    if (lists.size() != 1 || !lists[0]->is_array()) {
        error = fmt::format("{} has {} LevelManager level lists, not one", kScene, lists.size());
        return ListAppend::Failed;
    }
    Json& list = *lists[0];
    for (const Json& entry : list) {
        if (!entry.is_object() || !entry.contains("asset") || !entry["asset"].is_string()) continue;
        // Matching goes by the template, not by the LevelSO's file name; an unreadable LevelSO
        // gives nullopt, which equals no path.
        if (levelPrefabOf(root, entry["asset"].get<std::string>()) == templatePath) return ListAppend::AlreadyListed;
    }
    const std::string levelAsset = levelAssetFor(templatePath);
    if (std::filesystem::exists(root + "/" + levelAsset)) {
        // Templates in different directories can share a file name and so a LevelSO path; the
        // second one is refused instead of overwriting the first.
        if (levelPrefabOf(root, levelAsset) != templatePath) {
            error = fmt::format("{} already exists for another level", levelAsset);
            return ListAppend::Failed;
        }
    } else {
        const std::string so = fmt::format(
            "{{ \"type\": \"LevelSO\", \"fields\": {{ \"levelPrefab\": {{ \"asset\": \"{}\" }} }} }}\n", templatePath);
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(root + "/" + levelAsset).parent_path(), ec);
        if (!host::Files::writeAtomic(root + "/" + levelAsset, so)) {
            error = "cannot write " + levelAsset;
            return ListAppend::Failed;
        }
    }
    list.push_back(Json{{"asset", levelAsset}});
    // The scene goes last: if this write fails, the LevelSO stays behind unlisted and the next
    // attempt reuses it, while the other order could leave the list naming a file that does not
    // exist.
    if (!host::Files::writeAtomic(scenePath, scene.value.dump(2) + "\n")) {
        error = fmt::format("cannot write {}", kScene);
        return ListAppend::Failed;
    }
    return ListAppend::Appended;
}

}  // namespace levels
