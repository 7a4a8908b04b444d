// The 3-D passes of a GL frame: sky, opaque meshes, blob shadows, transparent meshes and world
// texts back to front, particles.
#include <algorithm>
#include <numeric>

#include "host/render/gl/GLRendererImpl.h"
#include "host/render/Primitives.h"
#include "host/render/gl/GLShaderSources.h"

namespace host {

namespace {
// Approximates the sRGB curve with a power of 2.2; alpha is dropped.
Vec3 toLinear(Color c) { return {std::pow(c.r, 2.2f), std::pow(c.g, 2.2f), std::pow(c.b, 2.2f)}; }
Vec3 rgb(Color c) { return {c.r, c.g, c.b}; }

// The colour's hue at full brightness, so tinting with it does not darken.
Vec3 hue(Vec3 c) {
    // The floor of 1e-4 keeps black from dividing by zero. (0.2, 0.4, 0.8) becomes (0.25, 0.5, 1).
    float m = std::max({c.x, c.y, c.z, 1e-4f});
    return c / m;
}

// Transposed inverse of the upper 3 x 3, which keeps normals perpendicular to their surface under
// uneven scaling: a model stretched by 2 along x scales a normal's x by 0.5.
Mat4 normalMatrix(const Mat4& model) {
    Mat4 inv = model.inverse(), out;
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r) out.m[c][r] = inv.m[r][c];
    return out;
}

// The opaque and transparent passes both ask this, so a mesh lands in exactly one of them.
bool isTransparent(const MeshDraw& d) { return d.transparent || d.color.a < 1.0f; }

void blendOn() {
    glEnable(GL_BLEND);
    // Colour blends over; destination alpha stays opaque so read-back frames are not see-through.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}
}  // namespace

// Programs already built are kept, so calling this again costs little. The program pointers change
// only after every build of the tier has succeeded; on failure they still point at the earlier
// choice.
bool GLRenderer::Impl::useTierPrograms() {
    namespace sh = gl::shaders;
    if (quality == RenderQuality::Low) {
        if (!meshLow.built() && !meshLow.build("mesh (low)", sh::kMeshLowVertex, sh::kMeshLowFragment)) return false;
        if (!shadowLow.built() && !shadowLow.build("shadow (low)", sh::kSpriteVertex, sh::kShadowLowFragment))
            return false;
        if (!skyLow.built() && !skyLow.build("sky (low)", sh::kSkyVertex, sh::kSkyLowFragment)) return false;
        if (!upscale.built() && !upscale.build("upscale", sh::kUpscaleVertex, sh::kUpscaleFragment)) return false;
        meshProgram = &meshLow;
        shadowProgram = &shadowLow;
        skyProgram = &skyLow;
    } else {
        if (!mesh.built() && !mesh.build("mesh", sh::kMeshVertex, sh::kMeshFragment)) return false;
        if (!sky.built() && !sky.build("sky", sh::kSkyVertex, sh::kSkyFragment)) return false;
        meshProgram = &mesh;
        // The High tier draws its shadows with the particles' sprite program, which is not built
        // here.
        shadowProgram = &sprite;
        skyProgram = &sky;
    }
    return true;
}

void GLRenderer::Impl::drawSky(const RenderFrame& f, const gl::View& v) {
    // The sky lies on the far plane (depth 1, where the buffer was cleared to): drawn after the
    // opaque meshes with the depth test, it shades only the pixels they left.
    glEnable(GL_DEPTH_TEST);
    // At depth 1 the sky only equals the cleared buffer, so a strict GL_LESS would reject all of
    // it.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    gl::GLProgram& sky = *skyProgram;
    sky.use();
    sky.set("uInvViewProj", v.viewProj.inverse());
    sky.set("uOrtho", f.camera.orthographicSize > 0 ? 1.0f : 0.0f);
    sky.set("uTop", rgb(f.sky.top));
    sky.set("uHorizon", rgb(f.sky.horizon));
    sky.set("uBottom", rgb(f.sky.bottom));
    // A core profile refuses to draw without a bound vertex array, even for this single triangle.
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++drawCalls;
}

void GLRenderer::Impl::setMeshFrameUniforms(const RenderFrame& f, const gl::View& v) {
    gl::GLProgram& mesh = *meshProgram;
    mesh.use();
    mesh.set("uViewProj", v.viewProj);
    mesh.set("uCameraPos", v.eye);
    Vec3 toLight = (-f.light.direction).normalized();
    // Should the normalised direction come out as zero, the light shines from straight above.
    mesh.set("uToLight", toLight.sqrMagnitude() > 0 ? toLight : Vec3::up());
    mesh.set("uLightColor", toLinear(f.light.color) * f.light.intensity);
    Vec3 ambient = toLinear(f.ambient);
    Vec3 white{1, 1, 1};
    // The ambient light is tinted 35% of the way to the sky's hue. With ambient 0.5 and a hue
    // component of 0.2, the tint is 0.72 and the result 0.5 * 0.72 * 1.1 = 0.396.
    mesh.set("uAmbientSky", Vec3::scale(ambient, Vec3::lerp(white, hue(toLinear(f.sky.top)), 0.35f)) * 1.1f);
    mesh.set("uAmbientGround", Vec3::scale(ambient, Vec3::lerp(white, hue(toLinear(f.sky.bottom)), 0.35f)) * 0.75f);
    // x is the on/off switch, y and z are the range.
    mesh.set("uFog", Vec3{f.fog.enabled ? 1.0f : 0.0f, f.fog.start, f.fog.end});
    // The low tier's curve is a square, so the horizon squared comes back as the horizon itself.
    const Vec3 horizon = rgb(f.sky.horizon);
    mesh.set("uFogColor", quality == RenderQuality::Low ? Vec3::scale(horizon, horizon) : toLinear(f.sky.horizon));
    mesh.set("uTexture", 0);
}

namespace {
// Largest length of a column of the model matrix: the most the model scales any direction.
float largestScale(const Mat4& m) {
    float scale = 0;
    for (int c = 0; c < 3; ++c) scale = std::max(scale, Vec3{m.m[c][0], m.m[c][1], m.m[c][2]}.magnitude());
    return scale;
}

// Matrices are indexed column first, so column 3 holds the translation.
Vec3 originOf(const Mat4& m) { return {m.m[3][0], m.m[3][1], m.m[3][2]}; }
}  // namespace

const gl::GLMesh* GLRenderer::Impl::meshToDraw(const MeshDraw& d, const gl::View& v) const {
    auto it = meshes.find(d.mesh.value);
    if (it == meshes.end()) return nullptr;
    const gl::GLMesh* chosen = &it->second;
    // Only the Low tier trades detail for speed, and only for draws that name a coarser mesh.
    if (quality != RenderQuality::Low || !d.coarser[0]) return chosen;
    // On screen the bounding sphere's radius is `pixels`; a ring of n segments cuts inside the
    // circle by radius * (1 - cos(pi / n)).
    const float radius = chosen->radius * largestScale(d.model);
    const float depth = Vec3::dot(originOf(d.model) - v.eye, v.forward);
    // When the bounding sphere reaches the eye's plane or lies behind it, dividing by depth would
    // give no usable size, so full detail stays.
    if (!v.orthographic && depth <= radius) return chosen;
    // Radius 0.5 at depth 10 with 1000 pixels per unit covers 50 pixels.
    const float pixels = radius * v.pixelsPerUnit / (v.orthographic ? 1.0f : depth);
    for (int level = 1; level < Primitives::kDetailLevels; ++level) {
        // At 50 pixels, 16 segments cut in by 50 * 0.0192 = 0.96 pixels and pass, while 8 segments
        // cut in by 3.8 and stop the search. Stopping at the first failure relies on the levels
        // growing steadily coarser.
        if (pixels * (1.0f - std::cos(kPi / static_cast<float>(Primitives::kDetailSegments[level]))) > 1.0f) break;
        // Level 0 is the draw's own mesh, so level 1 sits at index 0. A level whose mesh is gone
        // ends the search with the last one found.
        auto coarser = meshes.find(d.coarser[level - 1].value);
        if (coarser == meshes.end()) break;
        chosen = &coarser->second;
    }
    return chosen;
}

void GLRenderer::Impl::drawMesh(const MeshDraw& d, const gl::View& v) {
    const gl::GLMesh* m = meshToDraw(d, v);
    if (!m || m->indexCount == 0) return;
    // Culling is set for each draw, so no mesh inherits it from the one before.
    if (d.doubleSided)
        glDisable(GL_CULL_FACE);
    else
        glEnable(GL_CULL_FACE);
    gl::GLProgram& mesh = *meshProgram;
    // Only per-draw uniforms follow; setMeshFrameUniforms must have filled the frame's on this
    // same program. They stay with the program even if a world text switches to another in
    // between.
    mesh.use();
    mesh.set("uModel", d.model);
    mesh.set("uNormalMatrix", normalMatrix(d.model));
    mesh.set("uUvTransform", d.uvTiling.x, d.uvTiling.y, d.uvOffset.x, d.uvOffset.y);
    mesh.set("uColor", d.color);
    mesh.set("uUnlit", d.unlit ? 1.0f : 0.0f);
    mesh.set("uEmission", d.emission);
    mesh.set("uRim", d.rim);
    bindTexture(texture(d.texture));
    glBindVertexArray(m->vao);
    // The null pointer is an offset of 0 into the index buffer recorded in the vertex array.
    glDrawElements(GL_TRIANGLES, m->indexCount, GL_UNSIGNED_INT, nullptr);
    ++drawCalls;
    // Counts the mesh actually drawn, which may be a coarser one.
    triangles += m->indexCount / 3;
}

void GLRenderer::Impl::drawOpaque(const RenderFrame& f, const gl::View& v) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Clears obey the depth mask as well as draws, and the later passes turn it off, so it has to
    // be turned on again here.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    setMeshFrameUniforms(f, v);
    // Front to back by the far side of each mesh's bounding sphere, so the depth test rejects
    // hidden pixels before they are shaded and the ground, under everything, comes last.
    opaqueOrder.clear();
    // Entries of transparent meshes may hold old values; they are never read, as only indices in
    // opaqueOrder are compared.
    depths.resize(f.meshes.size());
    for (std::size_t i = 0; i < f.meshes.size(); ++i) {
        if (isTransparent(f.meshes[i])) continue;
        auto it = meshes.find(f.meshes[i].mesh.value);
        // An unknown mesh sorts as a point and is then skipped by drawMesh.
        const float radius = it == meshes.end() ? 0.0f : it->second.radius;
        const Mat4& m = f.meshes[i].model;
        // A ground of radius 50 at depth 10 sorts at 60, behind a crate of radius 1 at depth 12,
        // which sorts at 13.
        depths[i] = Vec3::dot(originOf(m) - v.eye, v.forward) + radius * largestScale(m);
        opaqueOrder.push_back(static_cast<uint32_t>(i));
    }
    std::stable_sort(opaqueOrder.begin(), opaqueOrder.end(),
                     [&](uint32_t a, uint32_t b) { return depths[a] < depths[b]; });
    for (uint32_t i : opaqueOrder) drawMesh(f.meshes[i], v);
}

void GLRenderer::Impl::drawShadows(const RenderFrame& f, const gl::View& v) {
    if (f.shadows.empty()) return;
    instanceData.clear();
    for (const BlobShadow& s : f.shadows) {
        // Lifted a little and pulled towards the camera by the polygon offset, so the disc wins
        // against the ground it lies on without floating visibly.
        const float values[] = {s.position.x, s.position.y + 0.01f, s.position.z, s.radius * 2.0f, 0.16f, 0.12f,
                                0.30f,        clamp01(s.opacity)};
        instanceData.insert(instanceData.end(), std::begin(values), std::end(values));
    }
    glEnable(GL_DEPTH_TEST);
    // Overlapping discs blend instead of hiding one another, and opaque meshes still cover them.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-2.0f, -2.0f);
    blendOn();
    gl::GLProgram& shadow = *shadowProgram;
    shadow.use();
    shadow.set("uViewProj", v.viewProj);
    // World axes rather than the camera's, so the discs lie flat on the ground.
    shadow.set("uAxisU", Vec3::right());
    shadow.set("uAxisV", Vec3::forward());
    shadow.set("uTexture", 0);
    bindTexture(softDisc);
    glBindVertexArray(spriteVao);
    glBindBuffer(GL_ARRAY_BUFFER, spriteInstances);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceData.size() * sizeof(float)), instanceData.data(),
                 GL_STREAM_DRAW);
    // One call draws every shadow, six vertices each.
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(f.shadows.size()));
    ++drawCalls;
    // Left on, the offset would also pull later triangles towards the camera.
    glDisable(GL_POLYGON_OFFSET_FILL);
}

void GLRenderer::Impl::drawTransparent(const RenderFrame& f, const gl::View& v) {
    // Items 0..meshes-1 are mesh draws, the rest world texts; sorted by distance along the view.
    order.clear();
    // With 3 meshes and 2 texts there are 5 items, and item 4 is the second text.
    depths.assign(f.meshes.size() + f.texts.size(), 0.0f);
    Vec3 forward = Vec3::cross(v.right, v.up);
    // Sorting goes by the origin alone, without the bounding radius that drawOpaque adds.
    auto depthOf = [&](const Mat4& m) { return Vec3::dot(Vec3{m.m[3][0], m.m[3][1], m.m[3][2]} - v.eye, forward); };
    for (std::size_t i = 0; i < f.meshes.size(); ++i)
        if (isTransparent(f.meshes[i])) {
            order.push_back(static_cast<uint32_t>(i));
            depths[i] = depthOf(f.meshes[i].model);
        }
    for (std::size_t i = 0; i < f.texts.size(); ++i) {
        std::size_t item = f.meshes.size() + i;
        order.push_back(static_cast<uint32_t>(item));
        depths[item] = depthOf(f.texts[i].model);
    }
    if (order.empty()) return;
    // Farthest first, because blending needs what lies behind to be drawn already; equal depths
    // keep their list order, meshes before texts.
    std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return depths[a] > depths[b]; });
    glEnable(GL_DEPTH_TEST);
    // Depth is tested but not written: opaque meshes hide these items, which do not cut holes in
    // each other.
    glDepthMask(GL_FALSE);
    blendOn();
    setMeshFrameUniforms(f, v);
    for (uint32_t item : order) {
        if (item < f.meshes.size())
            drawMesh(f.meshes[item], v);
        else
            drawWorldText(v, f.texts[item - f.meshes.size()]);
    }
}

void GLRenderer::Impl::drawParticles(const RenderFrame& f, const gl::View& v) {
    if (f.particles.empty()) return;
    Vec3 forward = Vec3::cross(v.right, v.up);
    // The scratch lists are shared with drawTransparent, so both are refilled from scratch.
    order.resize(f.particles.size());
    std::iota(order.begin(), order.end(), 0u);
    depths.resize(f.particles.size());
    for (std::size_t i = 0; i < f.particles.size(); ++i)
        depths[i] = Vec3::dot(f.particles[i].position - v.eye, forward);
    std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return depths[a] > depths[b]; });
    instanceData.clear();
    // Instances are drawn in buffer order, so writing them sorted is what makes the blending run
    // back to front.
    for (uint32_t i : order) {
        const Particle& p = f.particles[i];
        const float values[] = {p.position.x, p.position.y, p.position.z, p.size,
                                p.color.r,    p.color.g,    p.color.b,    p.color.a};
        instanceData.insert(instanceData.end(), std::begin(values), std::end(values));
    }
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    blendOn();
    // Always the sprite program, on either tier; shadowProgram may be the low tier's own.
    sprite.use();
    sprite.set("uViewProj", v.viewProj);
    // The camera's right and up axes turn each quad to face the viewer.
    sprite.set("uAxisU", v.right);
    sprite.set("uAxisV", v.up);
    sprite.set("uTexture", 0);
    bindTexture(softDisc);
    glBindVertexArray(spriteVao);
    glBindBuffer(GL_ARRAY_BUFFER, spriteInstances);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceData.size() * sizeof(float)), instanceData.data(),
                 GL_STREAM_DRAW);
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(f.particles.size()));
    ++drawCalls;
}

}  // namespace host
