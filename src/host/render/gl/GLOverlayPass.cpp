// The 2-D overlay of a GL frame: quads and texts in list order, in pixels from the top-left.
#include "host/render/gl/GLRendererImpl.h"

namespace host {

void GLRenderer::Impl::setClip(const gl::View& v, const Rect& clip) {
    // A clip without area means no clipping at all, not that everything is hidden.
    if (clip.w <= 0 || clip.h <= 0) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    glEnable(GL_SCISSOR_TEST);
    // GL's window origin is the bottom-left.
    auto x = static_cast<GLint>(std::floor(clip.x));
    // The scissor box starts at the clip's lower edge: in a view 960 high, a clip at y 100 of
    // height 50 gives 960 - 100 - 50 = 810.
    auto y = static_cast<GLint>(std::floor(static_cast<float>(v.height) - clip.y - clip.h));
    glScissor(x, y, static_cast<GLsizei>(std::ceil(clip.w)), static_cast<GLsizei>(std::ceil(clip.h)));
}

void GLRenderer::Impl::drawOverlayQuad(const gl::View& v, const OverlayQuad& q) {
    if (q.rect.w <= 0 || q.rect.h <= 0) return;
    setClip(v, q.clip);
    overlay.use();
    // Bottom is the view's height and top is 0, so y grows downwards as in the quad's rect.
    overlay.set("uProjection",
                Mat4::orthographic(0, static_cast<float>(v.width), static_cast<float>(v.height), 0, -1, 1));
    overlay.set("uRect", q.rect.x, q.rect.y, q.rect.w, q.rect.h);
    overlay.set("uUvRect", q.uv.x, q.uv.y, q.uv.w, q.uv.h);
    overlay.set("uColor", q.color);
    overlay.set("uSize", Vec2{q.rect.w, q.rect.h});
    // A radius over half the shorter side is cut back: 30 on a 100 x 40 quad becomes 20.
    overlay.set("uRadius", std::min({q.cornerRadius, q.rect.w * 0.5f, q.rect.h * 0.5f}));
    overlay.set("uFillMode", static_cast<int>(q.fill));
    overlay.set("uFillAmount", clamp01(q.fillAmount));
    overlay.set("uFillOrigin", static_cast<int>(q.fillOrigin));
    overlay.set("uClockwise", q.fillClockwise ? 1.0f : 0.0f);
    overlay.set("uTexture", 0);
    bindTexture(texture(q.texture));
    glBindVertexArray(quadVao);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    ++drawCalls;
}

void GLRenderer::Impl::drawOverlay(const RenderFrame& f, const gl::View& v) {
    if (f.overlay.empty()) return;
    // With no depth test or depth writes, list order alone decides what covers what.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    for (const OverlayItem& item : f.overlay) {
        if (const auto* q = std::get_if<OverlayQuad>(&item))
            drawOverlayQuad(v, *q);
        else
            drawOverlayText(v, std::get<OverlayText>(item));
    }
    // The last item may leave its clip on, and the scissor would also cut later draws and clears.
    glDisable(GL_SCISSOR_TEST);
}

}  // namespace host
