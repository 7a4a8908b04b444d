// Draws a level template into a PNG without playing it: straight from above (the whole 12 x 20
// field, +z, where the gate stands, at the top of the picture) or as the game's camera first
// sees it behind the player. Needs an OpenGL context (the offscreen driver serves without a
// display).
#pragma once

#include <string>

#include "LevelList.h"

namespace levels {

enum class PreviewView { Above, Start };

struct PreviewOptions {
    std::string assetDir{};
    std::string out{};  // the PNG file
    PreviewView view = PreviewView::Above;
};

// False with `error` set when nothing could be drawn or written.
bool drawPreview(const LevelEntry& level, const PreviewOptions& options, std::string& error);

}  // namespace levels
