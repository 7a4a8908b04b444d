#include "host/graphics/SkinnedMeshes.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "host/graphics/GpuResources.h"
#include "host/graphics/SkinnedMeshRenderer.h"
#include "host/render/Renderer.h"
#include "host/scene/GameObject.h"

namespace host {

namespace {

// Limbs swing out of the rest box a little; the test sphere is this much larger than its half
// diagonal, so a body is never culled while part of it shows.
constexpr float kBoundsMargin = 1.25f;

struct Frustum {
    float planes[6][4];  // a x + b y + c z + d >= 0 inside, (a, b, c) of unit length

    explicit Frustum(const Mat4& viewProj) {
        auto row = [&](int r, int k) { return viewProj.m[k][r]; };
        for (int i = 0; i < 6; ++i) {
            const int axis = i / 2;
            const float sign = i % 2 ? -1.0f : 1.0f;
            float len = 0;
            for (int k = 0; k < 4; ++k) {
                planes[i][k] = row(3, k) + sign * row(axis, k);
                if (k < 3) len += planes[i][k] * planes[i][k];
            }
            len = std::sqrt(len);
            if (len > 0)
                for (float& v : planes[i]) v /= len;
        }
    }
    bool seesSphere(Vec3 c, float radius) const {
        for (const auto& p : planes)
            if (p[0] * c.x + p[1] * c.y + p[2] * c.z + p[3] < -radius) return false;
        return true;
    }
};

bool sameBits(const Vec3& a, const Vec3& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

bool samePart(const SkinnedPart& a, const SkinnedPart& b) {
    return a.bone == b.bone && a.mesh == b.mesh && a.segments == b.segments && sameBits(a.position, b.position) &&
           sameBits(a.rotation, b.rotation) && sameBits(a.scale, b.scale);
}

float largestScale(const Mat4& m) {
    float s = 0;
    for (int c = 0; c < 3; ++c) s = std::max(s, m.m[c][0] * m.m[c][0] + m.m[c][1] * m.m[c][1] + m.m[c][2] * m.m[c][2]);
    return std::sqrt(s);
}

}  // namespace

SkinnedMeshes::SkinnedMeshes() = default;
SkinnedMeshes::~SkinnedMeshes() = default;

void SkinnedMeshes::enlist(SkinnedMeshRenderer& r) {
    auto at = std::lower_bound(_renderers.begin(), _renderers.end(), &r,
                               [](const auto* a, const auto* b) { return a->instanceId() < b->instanceId(); });
    if (at == _renderers.end() || *at != &r) _renderers.insert(at, &r);
}

void SkinnedMeshes::delist(SkinnedMeshRenderer& r) {
    _renderers.erase(std::remove(_renderers.begin(), _renderers.end(), &r), _renderers.end());
    _visible.erase(std::remove(_visible.begin(), _visible.end(), &r), _visible.end());
}

int SkinnedMeshes::skinVisible(const CameraData& camera, float aspect) {
    _visible.clear();
    const Frustum frustum(camera.projection(aspect > 0 ? aspect : 1.0f) * camera.view());
    int skinned = 0;
    // A body's second renderer usually hangs right below its first (or on the same object), and
    // the list is in creation order: the previous renderer's matrix is then the head of this one's
    // chain, and the product below is the very one localToWorldMatrix would work out. One at its
    // parent's origin, unturned and unscaled, takes the parent's matrix as it is: the product by
    // the identity differs from it at most in the sign of a zero, which the test cannot tell.
    const Transform* previous = nullptr;
    Mat4 previousModel;
    for (SkinnedMeshRenderer* r : _renderers) {
        if (!r->sharedMesh()) continue;
        const Transform& t = r->transform();
        const bool belowPrevious = previous && t.parent() == previous;
        const Mat4 model = &t == previous || (belowPrevious && t.localPosition() == Vec3::zero() &&
                                              t.localRotation() == Quat::identity() && t.localScale() == Vec3::one())
                               ? previousModel
                           : belowPrevious
                               ? previousModel * Mat4::trs(t.localPosition(), t.localRotation(), t.localScale())
                               : t.localToWorldMatrix();
        previous = &t;
        previousModel = model;
        const Bounds& b = r->localBounds();
        // Bounds are known once the renderer has been prepared; until then it counts as in view.
        const float radius = b.size().magnitude() * 0.5f * kBoundsMargin * largestScale(model);
        if (b.size() != Vec3::zero() && !frustum.seesSphere(model.multiplyPoint(b.centre()), radius)) continue;
        _visible.push_back(r);
        if (r->updateSkin()) ++skinned;
    }
    return skinned;
}

void SkinnedMeshes::collect(GpuResources& resources, RenderFrame& frame) {
    if (!_renderer) return;
    for (SkinnedMeshRenderer* r : _visible) {
        const MeshData& mesh = r->skinnedMesh();
        if (mesh.positions.empty()) continue;
        auto [it, added] = _uploaded.try_emplace(r->instanceId());
        Uploaded& u = it->second;
        if (added || u.version != r->skinVersion()) {
            // Same topology: only positions and normals go up, into the mesh's dynamic buffers.
            const bool sameShape = u.mesh && u.layout == r->layoutVersion();
            if (!u.mesh)
                u.mesh = _renderer->createMesh(mesh);
            else if (!sameShape || !_renderer->updateVertices(u.mesh, mesh.positions, mesh.normals))
                _renderer->updateMesh(u.mesh, mesh);
            // Remembered even when the renderer refused the data: one warning per change.
            u.version = r->skinVersion();
            u.layout = r->layoutVersion();
        }
        if (!u.mesh) continue;
        const Material& m = r->drawnMaterial();
        MeshDraw& d = frame.meshes.emplace_back();
        d.mesh = u.mesh;
        d.model = r->transform().localToWorldMatrix();
        resources.applyMaterial(m, d);
    }
}

PartsMesh SkinnedMeshes::buildShared(std::span<const SkinnedPart> parts, std::span<const Mat4> bonePoses,
                                     std::shared_ptr<const MeshData>& mesh) {
    std::erase_if(_built, [](const Built& b) { return b.mesh.expired(); });
    for (const Built& b : _built) {
        if (b.parts.size() != parts.size() || b.poses.size() != bonePoses.size()) continue;
        if (!std::equal(parts.begin(), parts.end(), b.parts.begin(), samePart)) continue;
        if (!bonePoses.empty() && std::memcmp(bonePoses.data(), b.poses.data(), bonePoses.size_bytes()) != 0) continue;
        mesh = b.mesh.lock();
        PartsMesh out;
        out.weights = b.weights;
        out.refused = b.refused;
        return out;
    }
    PartsMesh built = buildPartsMesh(parts, bonePoses);
    auto shared = std::make_shared<const MeshData>(std::move(built.mesh));
    built.mesh = {};
    _built.push_back(
        {{parts.begin(), parts.end()}, {bonePoses.begin(), bonePoses.end()}, shared, built.weights, built.refused});
    mesh = std::move(shared);
    return built;
}

void SkinnedMeshes::setRenderer(Renderer* renderer) {
    if (renderer == _renderer) return;
    releaseAll();
    _renderer = renderer;
}

void SkinnedMeshes::forget(const SkinnedMeshRenderer& r) {
    auto it = _uploaded.find(r.instanceId());
    if (it == _uploaded.end()) return;
    if (_renderer && it->second.mesh) _renderer->destroyMesh(it->second.mesh);
    _uploaded.erase(it);
}

void SkinnedMeshes::releaseAll() {
    if (_renderer)
        for (auto& [id, u] : _uploaded)
            if (u.mesh) _renderer->destroyMesh(u.mesh);
    _uploaded.clear();
    _visible.clear();
}

}  // namespace host
