// Text measuring and glyph layout for the game's two faces, with a signed-distance glyph atlas
// that renderers upload; no GPU code here, so the UI layer can lay out labels without a renderer.
// A font is a chain of faces: each code point is drawn from the first face that has it (DejaVu
// for Latin, Greek and Cyrillic, then Droid Sans Fallback for Chinese and Japanese); one that no
// face has takes no room and is not drawn (never a box), with one warning line per code point.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/math/Math.h"
#include "host/render/RenderFrame.h"

namespace host {

// One glyph of laid-out text. Positions are pixels relative to the anchor (x right, y down); the
// atlas rectangle is in atlas pixels (divide by atlasSize() for texture coordinates).
struct GlyphQuad {
    float x0, y0, x1, y1;
    float s0, t0, s1, t1;
};

class Font {
public:
    // The game's faces, DejaVu Sans and DejaVu Sans Bold, of the current engine context, loaded on
    // first use. A face whose file cannot be read logs an error once and measures every text as empty.
    static Font& regular();
    // (Both fall back to Droid Sans Fallback, which has no bold face.)
    static Font& boldFace();
    static Font& get(bool bold) { return bold ? boldFace() : regular(); }

    explicit Font(const std::string& ttfPath);
    // A chain of faces, first face first. Metrics (ascent, line height) come from the first face;
    // without it the font is not loaded, without a later face only its glyphs are missing.
    explicit Font(const std::vector<std::string>& facePaths);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    bool isLoaded() const;
    // Faces of the chain that load (reading any not read yet).
    int faceCount() const;
    // Faces read so far: a face after the first is read when a text first needs a glyph that no
    // face before it has.
    int readFaceCount() const;
    // True when a face of the chain has a glyph for the code point.
    bool covers(uint32_t codePoint) const;
    // The code points of `utf8` that no face has, each once, in order of appearance (line feeds
    // are not glyphs and never listed).
    std::vector<uint32_t> missingGlyphs(std::string_view utf8) const;

    // All sizes are the em size in pixels (like a CSS font-size).
    // Width of the widest line of `utf8`, kerning included.
    float measure(std::string_view utf8, float pixelSize) const;
    // Distance between the baselines of two lines.
    float lineHeight(float pixelSize) const;
    // Height of the glyph box above the baseline, and below it (positive).
    float ascent(float pixelSize) const;
    float descent(float pixelSize) const;
    // Width of the widest line and height of all lines.
    Vec2 measureBlock(std::string_view utf8, float pixelSize) const;
    // The largest whole pixel size in [minSize, maxSize] at which the block fits in maxWidth x
    // maxHeight (maxHeight <= 0: width only); minSize when nothing fits.
    float bestFit(std::string_view utf8, float maxWidth, float maxHeight, float minSize, float maxSize) const;

    // Appends one quad per visible glyph. Each line's left edge, centre or right edge is at x = 0 by
    // `align`; the block of lines is centred vertically on y = 0. Adds missing glyphs to the atlas.
    void layout(std::string_view utf8, float pixelSize, TextAlign align, std::vector<GlyphQuad>& out);

    // Single-channel distance atlas: 128 is the glyph outline, every step of 128 / sdfSpread()
    // is one atlas pixel of distance (larger is inside).
    const std::vector<uint8_t>& atlas() const;
    int atlasSize() const;
    // Grows whenever glyphs are added, so a renderer knows when to upload the atlas again.
    uint64_t atlasVersion() const;
    float sdfSpread() const;
    // Em size in atlas pixels at which glyphs are stored.
    float atlasEmSize() const;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

// Decodes UTF-8 into code points; malformed bytes become U+FFFD.
void decodeUtf8(std::string_view utf8, std::vector<uint32_t>& out);

}  // namespace host
