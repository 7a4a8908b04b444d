// A copy of the shipped assets in a temporary directory, for content the game was not built with:
// a test edits a file of the copy and points --assets (or a session's assetDir) at it.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "TempDir.h"

namespace levels {

class AssetCopy {
public:
    AssetCopy() { std::filesystem::copy(HATCHWAY_ASSET_DIR, dir(), std::filesystem::copy_options::recursive); }

    const std::string& dir() const { return _dir.path(); }
    std::string file(const std::string& path) const { return dir() + "/" + path; }
    std::string read(const std::string& path) const {
        std::ostringstream text;
        text << std::ifstream(file(path)).rdbuf();
        return text.str();
    }
    void write(const std::string& path, const std::string& text) const {
        std::ofstream(file(path), std::ios::trunc) << text;
    }
    // Replaces the first `from` in the file with `to`; false when it is not there.
    bool replace(const std::string& path, const std::string& from, const std::string& to) const {
        std::string text = read(path);
        const std::size_t at = text.find(from);
        if (at == std::string::npos) return false;
        write(path, text.replace(at, from.size(), to));
        return true;
    }
    // Keeps the first `lines` lines of a file: a solution cut short.
    void cut(const std::string& path, int lines) const {
        std::istringstream in(read(path));
        std::string kept, line;
        for (int i = 0; i < lines && std::getline(in, line); ++i) kept += line + "\n";
        write(path, kept);
    }

private:
    TempDir _dir;
};

}  // namespace levels
