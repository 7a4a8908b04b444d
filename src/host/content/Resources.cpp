/*
 * Resolves a loosely spelled name by walking it from the asset root one part at a time. Each
 * folder part must match a directory before the next is looked up inside it, and the last part is
 * tried with each extension in turn. There is no backtracking: the first folder chosen for a part
 * is the only one searched.
 */
#include "host/content/Resources.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "host/files/Files.h"

namespace host {

namespace {

// Order is priority: with theme.wav and theme.ogg both present, "theme" gives the .wav. The empty
// entry comes first so that a name already carrying its extension matches as written.
constexpr std::array<std::string_view, 5> kExtensions = {"", ".wav", ".ogg", ".json", ".png"};

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // The casts matter: tolower is undefined for a negative char, which bytes above
               // 0x7F can be.
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// The entry of `dir` named `name` regardless of case (an exact match first).
std::optional<std::string> entryOf(const std::string& dir, std::string_view name) {
    const std::string exact = dir + "/" + std::string(name);
    if (Files::exists(exact)) return std::string(name);
    std::optional<std::vector<std::string>> entries = Files::listDirectory(dir);
    if (!entries) return std::nullopt;
    std::sort(entries->begin(), entries->end());  // the same pick on every file system
    for (const std::string& e : *entries)
        if (equalsIgnoringCase(e, name)) return e;
    return std::nullopt;
}

}  // namespace

std::optional<std::string> Resources::resolve(std::string_view name) {
    std::string normalized, error;
    if (!AssetDatabase::normalizePath(name, normalized, error)) return std::nullopt;
    const std::string root = AssetDatabase::root();
    std::string path;  // below the root, resolved so far
    std::string_view rest = normalized;
    while (true) {
        const std::size_t slash = rest.find('/');
        std::string_view part = rest.substr(0, slash);
        const std::string dir = path.empty() ? root : root + "/" + path;
        if (slash == std::string_view::npos) {
            for (std::string_view ext : kExtensions) {
                std::optional<std::string> file = entryOf(dir, std::string(part) + std::string(ext));
                // A folder can match the empty extension; skipping it lets "theme" still reach
                // theme.wav beside a folder named theme.
                if (file && !Files::isDirectory(dir + "/" + *file)) return path.empty() ? *file : path + "/" + *file;
            }
            return std::nullopt;
        }
        std::optional<std::string> folder = entryOf(dir, part);
        if (!folder || !Files::isDirectory(dir + "/" + *folder)) return std::nullopt;
        path = path.empty() ? *folder : path + "/" + *folder;
        rest = rest.substr(slash + 1);
    }
}

}  // namespace host
