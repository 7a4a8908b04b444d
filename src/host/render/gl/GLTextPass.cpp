// Text in the GL backend: glyph quads from Font::layout, drawn from each face's distance atlas.
#include "host/render/gl/GLRendererImpl.h"

namespace host {

namespace {
// World texts are laid out at the atlas's own em size and scaled, so they stay sharp up close.
constexpr float kWorldLayoutPx = 40.0f;

// Only queues six vertices, two triangles sharing the diagonal from tl to br; flushText draws them
// later.
void appendGlyph(std::vector<gl::TextVertex>& out, const GlyphQuad& g, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Color color,
                 Color outlineColor, float outline) {
    // a..d: top-left, top-right, bottom-right, bottom-left of the glyph.
    gl::TextVertex tl{a.x, a.y, a.z, g.s0, g.t0, color, outlineColor, outline};
    gl::TextVertex tr{b.x, b.y, b.z, g.s1, g.t0, color, outlineColor, outline};
    gl::TextVertex br{c.x, c.y, c.z, g.s1, g.t1, color, outlineColor, outline};
    gl::TextVertex bl{d.x, d.y, d.z, g.s0, g.t1, color, outlineColor, outline};
    out.insert(out.end(), {tl, tr, br, tl, br, bl});
}
}  // namespace

// Index 1 is the bold face and 0 the other. The texture is created on first use and filled again
// only when the font's atlas version differs from the one last uploaded.
void GLRenderer::Impl::uploadFont(int index) {
    Font& font = Font::get(index == 1);
    gl::FontTexture& t = fontTextures[index];
    if (t.id && t.version == font.atlasVersion()) return;
    if (!t.id) glGenTextures(1, &t.id);
    glBindTexture(GL_TEXTURE_2D, t.id);
    // Texels are one byte each, so with GL's default alignment of 4 it would expect padding after
    // rows whose width is not a multiple of 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, font.atlasSize(), font.atlasSize(), 0, GL_RED, GL_UNSIGNED_BYTE,
                 font.atlas().data());
    gl::uploadMipmaps(font.atlasSize(), font.atlasSize(), 1, GL_R8, GL_RED, font.atlas());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    t.version = font.atlasVersion();
}

// Draws all queued vertices in one call, then empties the queue. Vertices carry neither face nor
// matrix, so each text is flushed before the next is queued; otherwise glyphs would get the wrong
// atlas or transform.
void GLRenderer::Impl::flushText(bool bold, const Mat4& matrix) {
    if (textVertices.empty()) return;
    uploadFont(bold ? 1 : 0);
    // Keeps world text visible from behind, and overlay quads visible whichever way the projection
    // winds them.
    glDisable(GL_CULL_FACE);
    text.use();
    text.set("uMatrix", matrix);
    text.set("uAtlas", 0);
    bindTexture(fontTextures[bold ? 1 : 0].id);
    glBindVertexArray(textVao);
    glBindBuffer(GL_ARRAY_BUFFER, textVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(textVertices.size() * sizeof(gl::TextVertex)),
                 textVertices.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(textVertices.size()));
    ++drawCalls;
    textVertices.clear();
}

void GLRenderer::Impl::drawWorldText(const gl::View& v, const WorldText& t) {
    if (t.text.empty() || t.height <= 0) return;
    glyphs.clear();
    Font::get(t.bold).layout(t.text, kWorldLayoutPx, t.centred ? TextAlign::Centre : TextAlign::Left, glyphs);
    // Converts layout units to model units: a height of 0.5 gives 0.0125, so a glyph 20 units wide
    // becomes 0.25 wide.
    const float s = t.height / kWorldLayoutPx;
    // Layout y grows downwards; the text plane's y grows upwards.
    auto world = [&](float x, float y) { return t.model.multiplyPoint({x * s, -y * s, 0}); };
    // The outline takes the text's own colour and ends at the glyph's edge, 0.5, so none shows.
    for (const GlyphQuad& g : glyphs)
        appendGlyph(textVertices, g, world(g.x0, g.y0), world(g.x1, g.y0), world(g.x1, g.y1), world(g.x0, g.y1),
                    t.color, t.color, 0.5f);
    flushText(t.bold, v.viewProj);
}

void GLRenderer::Impl::drawOverlayText(const gl::View& v, const OverlayText& t) {
    if (t.text.empty() || t.pixelSize <= 0) return;
    Font& font = Font::get(t.bold);
    glyphs.clear();
    font.layout(t.text, t.pixelSize, t.align, glyphs);
    // Outline width from pixels to the atlas's distance values (0.5 is the glyph's edge).
    float outline = 0.5f;
    Color outlineColor = t.color;
    if (t.outlineWidth > 0) {
        // As an example, a 2-pixel outline on 20-pixel text with an atlas em of 40 is 4 atlas
        // pixels; a spread of 8 then gives 0.5 - 0.25 = 0.25. The floor of 0.02 stops wide
        // outlines from pushing the threshold to zero or below, where texels far outside the glyph
        // would count as outline.
        float atlasPixels = t.outlineWidth * font.atlasEmSize() / t.pixelSize;
        outline = std::max(0.5f - atlasPixels * 0.5f / font.sdfSpread(), 0.02f);
        outlineColor = t.outlineColor;
    }
    for (const GlyphQuad& g : glyphs) {
        float x0 = t.position.x + g.x0, x1 = t.position.x + g.x1;
        float y0 = t.position.y + g.y0, y1 = t.position.y + g.y1;
        appendGlyph(textVertices, g, {x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}, t.color, outlineColor,
                    outline);
    }
    // The clip has to be set before flushText, which issues the draw.
    setClip(v, t.clip);
    flushText(t.bold, Mat4::orthographic(0, static_cast<float>(v.width), static_cast<float>(v.height), 0, -1, 1));
}

}  // namespace host
