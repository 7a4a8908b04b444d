#include "host/graphics/SkinnedMeshRenderer.h"

#include <cmath>
#include <cstring>

#include "host/core/Log.h"
#include "host/core/Registration.h"
#include "host/graphics/RenderSystem.h"
#include "host/graphics/SkinnedMeshes.h"
#include "host/scene/GameObject.h"
#include "host/scene/World.h"

namespace host {

HOST_REGISTER_COMPONENT(SkinnedMeshRenderer, "SkinnedMeshRenderer", "host::SkinnedMeshRenderer");

namespace {

Mat4 localMatrix(const Transform& t) { return Mat4::trs(t.localPosition(), t.localRotation(), t.localScale()); }

bool sameMatrix(const Mat4& a, const Mat4& b) { return std::memcmp(a.m, b.m, sizeof a.m) == 0; }

// True when the upper 3 x 3 has unit columns: normals keep their length and need no normalising.
bool keepsLength(const Mat4& m) {
    for (int c = 0; c < 3; ++c) {
        float l = m.m[c][0] * m.m[c][0] + m.m[c][1] * m.m[c][1] + m.m[c][2] * m.m[c][2];
        if (std::fabs(l - 1.0f) > 1e-4f) return false;
    }
    return true;
}

// A vertex follows a bone rigidly when its one weight is exactly 1.
bool rigidBone(const BoneWeight& w, std::size_t boneCount, std::uint16_t& bone) {
    if (w.weights[0] != 1.0f || w.weights[1] != 0.0f || w.weights[2] != 0.0f || w.weights[3] != 0.0f) return false;
    if (w.bones[0] >= boneCount) return false;
    bone = w.bones[0];
    return true;
}

}  // namespace

SkinnedMeshRenderer::~SkinnedMeshRenderer() = default;

void SkinnedMeshRenderer::setSharedMesh(std::shared_ptr<const MeshData> mesh) {
    _sharedMesh = std::move(mesh);
    _prepared = false;
}

std::vector<Ref<Transform>>& SkinnedMeshRenderer::bones() {
    _prepared = false;
    return _bones;
}

std::vector<Mat4>& SkinnedMeshRenderer::bindposes() {
    _prepared = false;
    return _bindposes;
}

std::vector<BoneWeight>& SkinnedMeshRenderer::boneWeights() {
    _prepared = false;
    return _boneWeights;
}

const Material& SkinnedMeshRenderer::drawnMaterial() const {
    if (const Material* m = _material.get()) return *m;
    return Material::defaultMaterial();
}

void SkinnedMeshRenderer::awake() {
    if (!_sharedMesh && !_parts.empty()) buildFromParts();
}

void SkinnedMeshRenderer::onEnable() { RenderSystem::of(world()).skinnedMeshes().enlist(*this); }
void SkinnedMeshRenderer::onDisable() { RenderSystem::of(world()).skinnedMeshes().delist(*this); }

// ---- binding ---------------------------------------------------------------------------------------

Mat4 SkinnedMeshRenderer::poseInRenderer(const Transform& bone) const {
    const Transform& self = transform();
    Mat4 pose = Mat4::identity();
    bool first = true;  // pose is still the identity: the first step needs no product
    for (const Transform* t = &bone; t; t = t->parent()) {
        if (t == &self) return pose;
        if (self.isChildOf(*t)) {
            // `pose` is the bone in t's space; bring it into the renderer's, which sits below t.
            Mat4 rendererInT = Mat4::identity();
            bool identity = true;
            for (const Transform* a = &self; a != t; a = a->parent()) {
                identity = identity && a->localPosition() == Vec3::zero() && a->localRotation() == Quat::identity() &&
                           a->localScale() == Vec3::one();
                rendererInT = localMatrix(*a) * rendererInT;
            }
            return identity ? pose : rendererInT.inverse() * pose;
        }
        pose = first ? localMatrix(*t) : localMatrix(*t) * pose;
        first = false;
    }
    // No shared ancestor: the bone lives in another hierarchy.
    return self.localToWorldMatrix().inverse() * bone.localToWorldMatrix();
}

void SkinnedMeshRenderer::bindCurrentPose() {
    _bindposes.resize(_bones.size());
    for (std::size_t i = 0; i < _bones.size(); ++i)
        if (Transform* bone = _bones[i].get()) _bindposes[i] = poseInRenderer(*bone).inverse();
    _prepared = false;
}

void SkinnedMeshRenderer::buildFromParts() {
    std::vector<Mat4> poses(_bones.size(), Mat4::identity());
    for (std::size_t i = 0; i < _bones.size(); ++i)
        if (Transform* bone = _bones[i].get()) poses[i] = poseInRenderer(*bone);
    PartsMesh built = buildPartsMesh(_parts, poses);
    for (const std::string& why : built.refused)
        Log::warning("[SkinnedMeshRenderer::buildFromParts] '" + gameObject().name() + "': a part was left out (" +
                     why + ")");
    _boneWeights = std::move(built.weights);
    _sharedMesh = std::make_shared<const MeshData>(std::move(built.mesh));
    bindCurrentPose();
}

void SkinnedMeshRenderer::skinMatrices(std::vector<Mat4>& out) const {
    out.resize(_bones.size());
    for (std::size_t i = 0; i < _bones.size(); ++i) {
        const Transform* bone = _bones[i].get();
        const Mat4 bind = i < _bindposes.size() ? _bindposes[i] : Mat4::identity();
        out[i] = bone ? poseInRenderer(*bone) * bind : Mat4::identity();
    }
}

// ---- baking ----------------------------------------------------------------------------------------

void SkinnedMeshRenderer::bakeMesh(MeshData& out) const {
    out.clear();
    if (!_sharedMesh) return;
    const MeshData& rest = *_sharedMesh;
    out.uvs = rest.uvs;
    out.indices = rest.indices;
    out.positions.resize(rest.positions.size());
    out.normals.resize(rest.normals.size());
    std::vector<Mat4> skin;
    skinMatrices(skin);
    for (std::size_t v = 0; v < rest.positions.size(); ++v) {
        if (v >= _boneWeights.size()) {
            out.positions[v] = rest.positions[v];
            if (v < out.normals.size()) out.normals[v] = rest.normals[v];
            continue;
        }
        const BoneWeight& bw = _boneWeights[v];
        Vec3 p{}, n{};
        for (int k = 0; k < 4; ++k) {
            float w = bw.weights[std::size_t(k)];
            std::size_t b = bw.bones[std::size_t(k)];
            if (w == 0.0f || b >= skin.size()) continue;
            p += skin[b].multiplyPoint(rest.positions[v]) * w;
            if (v < rest.normals.size()) n += skin[b].multiplyVector(rest.normals[v]) * w;
        }
        out.positions[v] = p;
        if (v < out.normals.size()) out.normals[v] = n.normalized();
    }
}

// ---- skinning for drawing --------------------------------------------------------------------------

void SkinnedMeshRenderer::prepare() {
    _prepared = true;
    _skinnedOnce = false;
    _spans.clear();
    _blended.clear();
    _skinned.clear();
    _restBounds = {};
    ++_skinVersion;
    ++_layoutVersion;
    if (!_sharedMesh) return;
    const MeshData& rest = *_sharedMesh;
    _skinned = rest;  // vertices without weights stay as they are
    _restBounds = rest.bounds();
    const std::size_t weighted = std::min(rest.positions.size(), _boneWeights.size());
    for (std::size_t v = 0; v < weighted; ++v) {
        std::uint16_t bone = 0;
        if (!rigidBone(_boneWeights[v], _bones.size(), bone)) {
            _blended.push_back(static_cast<std::uint32_t>(v));
            continue;
        }
        if (!_spans.empty() && _spans.back().bone == bone && _spans.back().first + _spans.back().count == v)
            ++_spans.back().count;
        else
            _spans.push_back({static_cast<std::uint32_t>(v), 1, bone});
    }
    _skin.assign(_bones.size(), Mat4::identity());
    _nextSkin.assign(_bones.size(), Mat4::identity());
    _boneMoved.assign(_bones.size(), 1);
}

void SkinnedMeshRenderer::skinBlended(std::uint32_t v, const std::vector<Mat4>& skin) {
    const MeshData& rest = *_sharedMesh;
    const BoneWeight& bw = _boneWeights[v];
    const bool hasNormal = v < rest.normals.size();
    Vec3 p{}, n{};
    for (int k = 0; k < 4; ++k) {
        float w = bw.weights[std::size_t(k)];
        std::size_t b = bw.bones[std::size_t(k)];
        if (w == 0.0f || b >= skin.size()) continue;
        p += skin[b].multiplyPoint(rest.positions[v]) * w;
        if (hasNormal) n += skin[b].multiplyVector(rest.normals[v]) * w;
    }
    _skinned.positions[v] = p;
    if (hasNormal) _skinned.normals[v] = n.normalized();
}

bool SkinnedMeshRenderer::updateSkin() {
    if (!_prepared) prepare();
    if (!_sharedMesh) return false;
    skinMatrices(_nextSkin);
    bool anyMoved = false;
    for (std::size_t b = 0; b < _nextSkin.size(); ++b) {
        _boneMoved[b] = !_skinnedOnce || !sameMatrix(_nextSkin[b], _skin[b]);
        anyMoved = anyMoved || _boneMoved[b];
    }
    if (!anyMoved) return false;

    const MeshData& rest = *_sharedMesh;
    const bool normals = !rest.normals.empty();
    for (const Span& s : _spans) {
        if (!_boneMoved[s.bone]) continue;
        const Mat4& m = _nextSkin[s.bone];
        const bool unit = keepsLength(m);
        const Vec3* from = rest.positions.data() + s.first;
        Vec3* to = _skinned.positions.data() + s.first;
        for (std::uint32_t i = 0; i < s.count; ++i) {
            const Vec3 p = from[i];
            to[i] = {m.m[0][0] * p.x + m.m[1][0] * p.y + m.m[2][0] * p.z + m.m[3][0],
                     m.m[0][1] * p.x + m.m[1][1] * p.y + m.m[2][1] * p.z + m.m[3][1],
                     m.m[0][2] * p.x + m.m[1][2] * p.y + m.m[2][2] * p.z + m.m[3][2]};
        }
        if (!normals) continue;
        const Vec3* nf = rest.normals.data() + s.first;
        Vec3* nt = _skinned.normals.data() + s.first;
        for (std::uint32_t i = 0; i < s.count; ++i) {
            const Vec3 n = nf[i];
            Vec3 r{m.m[0][0] * n.x + m.m[1][0] * n.y + m.m[2][0] * n.z,
                   m.m[0][1] * n.x + m.m[1][1] * n.y + m.m[2][1] * n.z,
                   m.m[0][2] * n.x + m.m[1][2] * n.y + m.m[2][2] * n.z};
            nt[i] = unit ? r : r.normalized();
        }
    }
    for (std::uint32_t v : _blended) skinBlended(v, _nextSkin);
    _skin.swap(_nextSkin);
    _skinnedOnce = true;
    ++_skinVersion;
    return true;
}

}  // namespace host
