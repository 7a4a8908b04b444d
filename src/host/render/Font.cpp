#include "host/render/Font.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cstring>
#include <cstdio>
#include <memory>
#include <unordered_map>
#include <unordered_set>

#include "host/context/EngineContext.h"
#include "host/core/Log.h"
#include "host/files/MappedFile.h"

namespace host {

namespace {
// Glyphs are stored once at this em size; the distance field keeps them crisp when drawn larger
// or smaller. The spread leaves room for outlines of a few pixels at typical UI sizes.
constexpr float kAtlasEm = 40.0f;
constexpr int kSpread = 5;
constexpr int kStartAtlas = 512;
constexpr int kMaxAtlas = 4096;
// The fallback face for the scripts DejaVu lacks (Chinese, Japanese), from fonts-droid-fallback.
constexpr const char* kCjkFace = "DroidSansFallbackFull.ttf";

// Where a code point is drawn from: the first face of the chain that has a glyph for it.
struct Metric {
    int face = -1;  // -1: no face has it; it takes no room and is not drawn
    int glyph = 0;
    float advance = 0;  // ems
};

struct Face {
    std::string path;
    std::shared_ptr<const MappedFile> ttf;  // shared by the context's fonts using the file
    stbtt_fontinfo info{};
    float unitsPerEm = 1.0f;  // font units per em, from the em scale
    bool read = false;        // the file was tried (faces after the first are read when first needed)
    bool loaded = false;      // and holds a font
};

std::shared_ptr<const MappedFile> faceBytes(const std::string& path);

// Reads the face's file once; false when it holds no font.
bool readFace(Face& face) {
    if (face.read) return face.loaded;
    face.read = true;
    face.ttf = faceBytes(face.path);
    if (!face.ttf || !stbtt_InitFont(&face.info, face.ttf->data(), stbtt_GetFontOffsetForIndex(face.ttf->data(), 0))) {
        face.ttf.reset();
        return false;
    }
    face.unitsPerEm = 1.0f / stbtt_ScaleForMappingEmToPixels(&face.info, 1.0f);
    return face.loaded = true;
}

struct AtlasGlyph {
    int x = 0, y = 0, w = 0, h = 0;
    float xoff = 0, yoff = 0;  // atlas pixels from the pen position on the baseline, y down
};
}  // namespace

struct Font::Impl {
    std::string path;  // of the first face, for messages
    // The chain, first face first. The first face is read with the font; each later one when a
    // code point none of the faces before it has is first met, so a text in a script of the first
    // face never reads the 4 MB fallback face.
    mutable std::vector<Face> faces;
    bool loaded = false;                         // the first face loaded
    float ascent = 0, descent = 0, lineGap = 0;  // ems of the first face, descent negative
    mutable std::unordered_map<uint32_t, Metric> metrics;
    mutable std::unordered_set<uint32_t> missingLogged;
    std::unordered_map<uint32_t, AtlasGlyph> glyphs;
    std::vector<uint8_t> atlas;
    int atlasSize = kStartAtlas;
    int shelfX = 1, shelfY = 1, shelfHeight = 0;  // 1-pixel border keeps bilinear taps off the edge
    uint64_t version = 1;
    bool atlasFullLogged = false;

    const Metric& metric(uint32_t cp) const {
        auto it = metrics.find(cp);
        if (it != metrics.end()) return it->second;
        Metric m;
        for (std::size_t i = 0; i < faces.size(); ++i) {
            if (!faces[i].read && !readFace(faces[i]))
                Log::warning("[Font] Cannot load the fallback font '" + faces[i].path + "'");
            if (!faces[i].loaded) continue;
            int glyph = stbtt_FindGlyphIndex(&faces[i].info, static_cast<int>(cp));
            if (glyph == 0) continue;
            int advance = 0, lsb = 0;
            stbtt_GetGlyphHMetrics(&faces[i].info, glyph, &advance, &lsb);
            m = {static_cast<int>(i), glyph, static_cast<float>(advance) / faces[i].unitsPerEm};
            break;
        }
        // A line break or tab needs no glyph; anything else missing from every face is worth a line.
        if (m.face < 0 && cp >= 0x20 && missingLogged.insert(cp).second) {
            char hex[16];
            std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(cp));
            Log::warning("[Font::layout] No face of '" + path + "' has " + hex + "; it is not drawn");
        }
        return metrics.emplace(cp, m).first->second;
    }

    void growAtlas() {
        int bigger = atlasSize * 2;
        std::vector<uint8_t> next(static_cast<std::size_t>(bigger) * bigger, 0);
        for (int y = 0; y < atlasSize; ++y)
            std::memcpy(&next[static_cast<std::size_t>(y) * bigger], &atlas[static_cast<std::size_t>(y) * atlasSize],
                        static_cast<std::size_t>(atlasSize));
        atlas.swap(next);
        atlasSize = bigger;
    }

    // Finds room for a w x h block; false when the atlas cannot grow any more.
    bool place(int w, int h, int& x, int& y) {
        for (;;) {
            if (shelfX + w + 1 > atlasSize) {
                shelfX = 1;
                shelfY += shelfHeight + 1;
                shelfHeight = 0;
            }
            if (shelfY + h + 1 <= atlasSize && w + 2 <= atlasSize) break;
            if (atlasSize >= kMaxAtlas) return false;
            growAtlas();
        }
        x = shelfX;
        y = shelfY;
        shelfX += w + 1;
        shelfHeight = std::max(shelfHeight, h);
        return true;
    }

    const AtlasGlyph& glyph(uint32_t cp) {
        auto it = glyphs.find(cp);
        if (it != glyphs.end()) return it->second;
        AtlasGlyph g;
        const Metric& m = metric(cp);
        if (m.face < 0) return glyphs.emplace(cp, g).first->second;
        const stbtt_fontinfo& info = faces[static_cast<std::size_t>(m.face)].info;
        int w = 0, h = 0, xoff = 0, yoff = 0;
        float scale = stbtt_ScaleForMappingEmToPixels(&info, kAtlasEm);
        unsigned char* sdf =
            stbtt_GetGlyphSDF(&info, scale, m.glyph, kSpread, 128, 128.0f / kSpread, &w, &h, &xoff, &yoff);
        if (sdf && w > 0 && h > 0) {
            if (place(w, h, g.x, g.y)) {
                for (int row = 0; row < h; ++row)
                    std::memcpy(&atlas[static_cast<std::size_t>(g.y + row) * atlasSize + g.x],
                                sdf + static_cast<std::size_t>(row) * w, static_cast<std::size_t>(w));
                g.w = w;
                g.h = h;
                g.xoff = static_cast<float>(xoff);
                g.yoff = static_cast<float>(yoff);
                ++version;
            } else if (!atlasFullLogged) {
                atlasFullLogged = true;
                Log::warning("[Font::layout] Glyph atlas of '" + path + "' is full; some glyphs are not drawn");
            }
        }
        if (sdf) stbtt_FreeSDF(sdf, nullptr);
        return glyphs.emplace(cp, g).first->second;
    }

    // Ems; glyphs of different faces are not kerned against each other.
    float kern(uint32_t a, uint32_t b) const {
        const Metric& ma = metric(a);
        const Metric& mb = metric(b);
        if (ma.face < 0 || ma.face != mb.face) return 0.0f;
        const Face& f = faces[static_cast<std::size_t>(ma.face)];
        return static_cast<float>(stbtt_GetGlyphKernAdvance(&f.info, ma.glyph, mb.glyph)) / f.unitsPerEm;
    }

    // Width in ems of the line [begin, end) of code points.
    float lineUnits(const uint32_t* begin, const uint32_t* end) const {
        float w = 0;
        for (const uint32_t* p = begin; p != end; ++p) {
            w += metric(*p).advance;
            if (p + 1 != end) w += kern(*p, *(p + 1));
        }
        return w;
    }
};

void decodeUtf8(std::string_view s, std::vector<uint32_t>& out) {
    out.clear();
    std::size_t i = 0;
    while (i < s.size()) {
        auto c = static_cast<unsigned char>(s[i]);
        int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        uint32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1Fu) : extra == 2 ? (c & 0x0Fu) : (c & 0x07u);
        bool ok = extra >= 0 && i + static_cast<std::size_t>(extra) < s.size();
        for (int k = 1; ok && k <= extra; ++k) {
            auto n = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            if ((n & 0xC0) != 0x80)
                ok = false;
            else
                cp = (cp << 6) | (n & 0x3Fu);
        }
        if (!ok || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
}

namespace {
std::vector<std::string> gameFaces(const char* first) {
    return {std::string(HATCHWAY_FONT_DIR) + "/" + first, std::string(HATCHWAY_FONT_DIR) + "/" + kCjkFace};
}

// A context's two faces: their atlases grow as texts are laid out, so contexts never share them.
struct Faces {
    std::unique_ptr<Font> regular, bold;
};
Faces& faces() { return EngineContext::current().state<Faces>(); }
}  // namespace

namespace {
// A context's font files by path, mapped once: the regular and the bold font share the 4 MB
// fallback face. Mapped rather than read, since a text touches only a few parts of a face: of the
// two DejaVu faces' 1.4 MB, the tables and the outlines of the glyphs drawn. Held weakly, so the
// mapping goes with the last font using it.
struct FaceFiles {
    std::unordered_map<std::string, std::weak_ptr<const MappedFile>> files;
};

std::shared_ptr<const MappedFile> faceBytes(const std::string& path) {
    auto& cached = EngineContext::current().state<FaceFiles>().files[path];
    if (auto held = cached.lock()) return held;
    std::shared_ptr<const MappedFile> file = MappedFile::open(path);
    if (file) cached = file;
    return file;
}
}  // namespace

Font& Font::regular() {
    auto& face = faces().regular;
    if (!face) face = std::make_unique<Font>(gameFaces("DejaVuSans.ttf"));
    return *face;
}

Font& Font::boldFace() {
    auto& face = faces().bold;
    if (!face) face = std::make_unique<Font>(gameFaces("DejaVuSans-Bold.ttf"));
    return *face;
}

Font::Font(const std::string& ttfPath) : Font(std::vector<std::string>{ttfPath}) {}

Font::Font(const std::vector<std::string>& facePaths) : _impl(std::make_unique<Impl>()) {
    Impl& f = *_impl;
    f.path = facePaths.empty() ? std::string() : facePaths.front();
    f.atlas.assign(static_cast<std::size_t>(f.atlasSize) * f.atlasSize, 0);
    if (facePaths.empty()) return;
    // Without its first face the font draws nothing; without a fallback only that script.
    f.faces.resize(facePaths.size());
    for (std::size_t i = 0; i < facePaths.size(); ++i) f.faces[i].path = facePaths[i];
    if (!readFace(f.faces.front())) {
        Log::error("[Font] Cannot load font '" + f.path + "'");
        f.faces.clear();
        return;
    }
    f.loaded = true;
    const Face& first = f.faces.front();
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&first.info, &ascent, &descent, &lineGap);
    f.ascent = static_cast<float>(ascent) / first.unitsPerEm;
    f.descent = static_cast<float>(descent) / first.unitsPerEm;
    f.lineGap = static_cast<float>(lineGap) / first.unitsPerEm;
}

bool Font::covers(uint32_t codePoint) const { return _impl->loaded && _impl->metric(codePoint).face >= 0; }

std::vector<uint32_t> Font::missingGlyphs(std::string_view utf8) const {
    std::vector<uint32_t> cps, missing;
    decodeUtf8(utf8, cps);
    for (uint32_t cp : cps)
        if (cp != '\n' && !covers(cp) && std::find(missing.begin(), missing.end(), cp) == missing.end())
            missing.push_back(cp);
    return missing;
}

int Font::faceCount() const {
    int n = 0;
    for (Face& face : _impl->faces) n += readFace(face) ? 1 : 0;
    return n;
}

int Font::readFaceCount() const {
    int n = 0;
    for (const Face& face : _impl->faces) n += face.loaded ? 1 : 0;
    return n;
}

Font::~Font() = default;

bool Font::isLoaded() const { return _impl->loaded; }

float Font::lineHeight(float px) const {
    const Impl& f = *_impl;
    return f.loaded ? (f.ascent - f.descent + f.lineGap) * px : 0.0f;
}

float Font::ascent(float px) const { return _impl->loaded ? _impl->ascent * px : 0; }

float Font::descent(float px) const { return _impl->loaded ? -_impl->descent * px : 0; }

Vec2 Font::measureBlock(std::string_view utf8, float px) const {
    const Impl& f = *_impl;
    if (!f.loaded || utf8.empty()) return {};
    std::vector<uint32_t> cps;
    decodeUtf8(utf8, cps);
    float widest = 0;
    int lines = 1;
    const uint32_t* start = cps.data();
    const uint32_t* end = cps.data() + cps.size();
    for (const uint32_t* p = start;; ++p) {
        if (p == end || *p == '\n') {
            widest = std::max(widest, f.lineUnits(start, p));
            if (p == end) break;
            start = p + 1;
            ++lines;
        }
    }
    float height = static_cast<float>(lines - 1) * lineHeight(px) + ascent(px) + descent(px);
    return {widest * px, height};
}

float Font::measure(std::string_view utf8, float px) const { return measureBlock(utf8, px).x; }

float Font::bestFit(std::string_view utf8, float maxWidth, float maxHeight, float minSize, float maxSize) const {
    auto fits = [&](float px) {
        Vec2 size = measureBlock(utf8, px);
        return size.x <= maxWidth && (maxHeight <= 0 || size.y <= maxHeight);
    };
    int lo = static_cast<int>(std::ceil(minSize)), hi = static_cast<int>(std::floor(maxSize));
    if (hi < lo || !fits(static_cast<float>(lo))) return minSize;
    // Text size grows monotonically with the pixel size, so bisect for the last size that fits.
    while (lo < hi) {
        int mid = (lo + hi + 1) / 2;
        if (fits(static_cast<float>(mid)))
            lo = mid;
        else
            hi = mid - 1;
    }
    return static_cast<float>(lo);
}

void Font::layout(std::string_view utf8, float px, TextAlign align, std::vector<GlyphQuad>& out) {
    Impl& f = *_impl;
    if (!f.loaded || utf8.empty()) return;
    std::vector<uint32_t> cps;
    decodeUtf8(utf8, cps);
    const float scale = px;         // metrics are in ems
    const float k = px / kAtlasEm;  // atlas pixels to output pixels
    const float line = lineHeight(px);
    float baseline = -0.5f * measureBlock(utf8, px).y + ascent(px);
    const uint32_t* start = cps.data();
    const uint32_t* end = cps.data() + cps.size();
    for (const uint32_t* p = start;; ++p) {
        if (p != end && *p != '\n') continue;
        float width = f.lineUnits(start, p) * scale;
        float pen = align == TextAlign::Left ? 0.0f : align == TextAlign::Centre ? -0.5f * width : -width;
        for (const uint32_t* c = start; c != p; ++c) {
            const AtlasGlyph& g = f.glyph(*c);
            if (g.w > 0) {
                float x0 = pen + g.xoff * k, y0 = baseline + g.yoff * k;
                out.push_back({x0, y0, x0 + static_cast<float>(g.w) * k, y0 + static_cast<float>(g.h) * k,
                               static_cast<float>(g.x), static_cast<float>(g.y), static_cast<float>(g.x + g.w),
                               static_cast<float>(g.y + g.h)});
            }
            pen += f.metric(*c).advance * scale;
            if (c + 1 != p) pen += f.kern(*c, *(c + 1)) * scale;
        }
        if (p == end) break;
        start = p + 1;
        baseline += line;
    }
}

const std::vector<uint8_t>& Font::atlas() const { return _impl->atlas; }
int Font::atlasSize() const { return _impl->atlasSize; }
uint64_t Font::atlasVersion() const { return _impl->version; }
float Font::sdfSpread() const { return static_cast<float>(kSpread); }
float Font::atlasEmSize() const { return kAtlasEm; }

}  // namespace host
