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

// Mat4::trs without its normalising: a transform's rotation is stored normalised already. Binding
// and skinning both go through here, so a bone at rest gives back its bind pose to the bit.
Mat4 localMatrix(const Transform& t) {
    const Quat q = t.localRotation();
    const Vec3 s = t.localScale(), p = t.localPosition();
    const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    Mat4 o;
    o.m[0][0] = (1 - 2 * (yy + zz)) * s.x;
    o.m[0][1] = 2 * (xy + wz) * s.x;
    o.m[0][2] = 2 * (xz - wy) * s.x;
    o.m[1][0] = 2 * (xy - wz) * s.y;
    o.m[1][1] = (1 - 2 * (xx + zz)) * s.y;
    o.m[1][2] = 2 * (yz + wx) * s.y;
    o.m[2][0] = 2 * (xz + wy) * s.z;
    o.m[2][1] = 2 * (yz - wx) * s.z;
    o.m[2][2] = (1 - 2 * (xx + yy)) * s.z;
    o.m[3][0] = p.x;
    o.m[3][1] = p.y;
    o.m[3][2] = p.z;
    return o;
}

// Mat4's product, to the bit, worked out here where it inlines: a column of the result at a time,
// the four rows side by side in one vector (element-wise multiplies and adds, as Mat4 does them
// one row after another in the same order).
using Column = float __attribute__((vector_size(16)));
Mat4 times(const Mat4& a, const Mat4& b) {
    Column k[4];
    std::memcpy(k, a.m, sizeof k);
    Mat4 r;
    for (int c = 0; c < 4; ++c) {
        const Column s = Column{} + k[0] * b.m[c][0] + k[1] * b.m[c][1] + k[2] * b.m[c][2] + k[3] * b.m[c][3];
        std::memcpy(r.m[c], &s, sizeof s);
    }
    return r;
}

bool sameMatrix(const Mat4& a, const Mat4& b) { return std::memcmp(a.m, b.m, sizeof a.m) == 0; }

// How updateSlots found a bone's pose, and so what it was worked out from: nothing (no bone, the
// renderer's own object), the bone's local values (a bone right below the renderer), those and
// the renderer's (a bone beside a renderer unmoved on their parent), or a walk up the hierarchy.
enum BoneKind : std::uint8_t { kNoBone, kSelf, kBelow, kBeside, kWalked };

// True when the upper 3 x 3 has unit columns: normals keep their length and need no normalising.
bool keepsLength(const Mat4& m) {
    for (int c = 0; c < 3; ++c) {
        float l = m.m[c][0] * m.m[c][0] + m.m[c][1] * m.m[c][1] + m.m[c][2] * m.m[c][2];
        if (std::fabs(l - 1.0f) > 1e-4f) return false;
    }
    return true;
}

// Vertices that follow one bone rigidly: positions through `m`, normals through its upper 3 x 3
// in the same pass, so the matrix is set up once for both (normals are normalised again only when
// it scales). The matrix in locals and the arrays unaliased, so the loop keeps everything in
// registers and vectorises. On x86-64 an AVX2 build of the loops is picked at load time where the
// processor has it: the same multiplies and adds in the same order (no fused multiply-add), so the
// vertices come out the same to the bit either way.
#if defined(__x86_64__) && defined(__GNUC__) && defined(__linux__)
__attribute__((target_clones("avx2", "default")))
#endif
void skinRigid(const Mat4& m, bool unitColumns, const Vec3* __restrict from, Vec3* __restrict to,
               const Vec3* __restrict nf, Vec3* __restrict nt, std::uint32_t count) {
    const float a00 = m.m[0][0], a01 = m.m[0][1], a02 = m.m[0][2];
    const float a10 = m.m[1][0], a11 = m.m[1][1], a12 = m.m[1][2];
    const float a20 = m.m[2][0], a21 = m.m[2][1], a22 = m.m[2][2];
    const float t0 = m.m[3][0], t1 = m.m[3][1], t2 = m.m[3][2];
    if (!nf) {
        for (std::uint32_t i = 0; i < count; ++i) {
            const Vec3 p = from[i];
            to[i] = {a00 * p.x + a10 * p.y + a20 * p.z + t0, a01 * p.x + a11 * p.y + a21 * p.z + t1,
                     a02 * p.x + a12 * p.y + a22 * p.z + t2};
        }
        return;
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        const Vec3 p = from[i];
        const Vec3 n = nf[i];
        to[i] = {a00 * p.x + a10 * p.y + a20 * p.z + t0, a01 * p.x + a11 * p.y + a21 * p.z + t1,
                 a02 * p.x + a12 * p.y + a22 * p.z + t2};
        nt[i] = {a00 * n.x + a10 * n.y + a20 * n.z, a01 * n.x + a11 * n.y + a21 * n.z,
                 a02 * n.x + a12 * n.y + a22 * n.z};
    }
    if (!unitColumns)
        for (std::uint32_t i = 0; i < count; ++i) nt[i] = nt[i].normalized();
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
            bool identity = true;
            for (const Transform* a = &self; a != t && identity; a = a->parent())
                identity = a->localPosition() == Vec3::zero() && a->localRotation() == Quat::identity() &&
                           a->localScale() == Vec3::one();
            if (identity) return pose;
            Mat4 rendererInT = Mat4::identity();
            for (const Transform* a = &self; a != t; a = a->parent()) rendererInT = localMatrix(*a) * rendererInT;
            return rendererInT.inverse() * pose;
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
    std::shared_ptr<const MeshData> mesh;
    PartsMesh built = RenderSystem::of(world()).skinnedMeshes().buildShared(_parts, poses, mesh);
    for (const std::string& why : built.refused)
        Log::warning("[SkinnedMeshRenderer::buildFromParts] '" + gameObject().name() + "': a part was left out (" +
                     why + ")");
    _boneWeights = std::move(built.weights);
    _sharedMesh = std::move(mesh);
    bindCurrentPose();
}

void SkinnedMeshRenderer::skinMatrices(std::vector<Mat4>& out) const {
    out.resize(_bones.size());
    const Transform* self = &transform();
    // A bone right below the renderer, or beside a renderer that sits on its parent unmoved, is
    // posed in the renderer's space by its own local matrix: what poseInRenderer finds for it
    // after its walk up the hierarchy.
    const Transform* selfParent = self->parent();
    const bool selfAtParent = selfParent && self->localPosition() == Vec3::zero() &&
                              self->localRotation() == Quat::identity() && self->localScale() == Vec3::one();
    for (std::size_t i = 0; i < _bones.size(); ++i) {
        const Transform* bone = _bones[i].get();
        const Mat4 bind = i < _bindposes.size() ? _bindposes[i] : Mat4::identity();
        if (!bone)
            out[i] = Mat4::identity();
        else if (bone == self)
            out[i] = bind;  // the renderer's own object: its pose in its own space is the identity
        else if (bone->parent() == self || (selfAtParent && bone->parent() == selfParent))
            out[i] = times(localMatrix(*bone), bind);
        else
            out[i] = poseInRenderer(*bone) * bind;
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
    _slots.assign(_bones.size(), BoneSlot{});
    for (std::size_t i = 0; i < _slots.size() && i < _bindposes.size(); ++i) _slots[i].bind = _bindposes[i];
}

void SkinnedMeshRenderer::skinBlended(std::uint32_t v) {
    const MeshData& rest = *_sharedMesh;
    const BoneWeight& bw = _boneWeights[v];
    const bool hasNormal = v < rest.normals.size();
    Vec3 p{}, n{};
    for (int k = 0; k < 4; ++k) {
        float w = bw.weights[std::size_t(k)];
        std::size_t b = bw.bones[std::size_t(k)];
        if (w == 0.0f || b >= _slots.size()) continue;
        const Mat4& skin = _slots[b].skin;
        p += skin.multiplyPoint(rest.positions[v]) * w;
        if (hasNormal) n += skin.multiplyVector(rest.normals[v]) * w;
    }
    _skinned.positions[v] = p;
    if (hasNormal) _skinned.normals[v] = n.normalized();
}

// What skinMatrices works out, bone by bone, but only for the bones where something it is worked
// out from changed: a pose found from local values stays as it was while none of those values has
// taken a tick of the world's change clock (a change of a transform's parent ticks it too).
bool SkinnedMeshRenderer::updateSlots() {
    const Transform* self = &transform();
    const std::uint64_t selfStamp = self->localChangeStamp();
    const bool selfStill = _skinnedOnce && selfStamp == _selfStamp;
    _selfStamp = selfStamp;
    const Transform* selfParent = self->parent();
    const bool selfAtParent = selfParent && self->localPosition() == Vec3::zero() &&
                              self->localRotation() == Quat::identity() && self->localScale() == Vec3::one();
    bool anyMoved = false;
    for (std::size_t i = 0; i < _slots.size(); ++i) {
        BoneSlot& slot = _slots[i];
        const Transform* bone = _bones[i].get();
        if (_skinnedOnce && bone == slot.bone) {
            const bool still = slot.kind == kNoBone || slot.kind == kSelf ||
                               ((slot.kind == kBelow || (slot.kind == kBeside && selfStill)) &&
                                bone->localChangeStamp() == slot.stamp);
            if (still) {
                slot.moved = false;
                continue;
            }
        }
        Mat4 skin;
        if (!bone) {
            slot.kind = kNoBone;
        } else if (bone == self) {
            skin = slot.bind;
            slot.kind = kSelf;
        } else if (bone->parent() == self) {
            skin = times(localMatrix(*bone), slot.bind);
            slot.kind = kBelow;
        } else if (selfAtParent && bone->parent() == selfParent) {
            skin = times(localMatrix(*bone), slot.bind);
            slot.kind = kBeside;
        } else {
            skin = poseInRenderer(*bone) * slot.bind;
            slot.kind = kWalked;
        }
        slot.bone = bone;
        slot.stamp = bone ? bone->localChangeStamp() : 0;
        slot.moved = !_skinnedOnce || !sameMatrix(skin, slot.skin);
        if (!slot.moved) continue;
        slot.skin = skin;
        slot.keepsLength = keepsLength(skin);
        anyMoved = true;
    }
    return anyMoved;
}

bool SkinnedMeshRenderer::updateSkin() {
    if (!_prepared) prepare();
    if (!_sharedMesh) return false;
    if (!updateSlots()) return false;

    const MeshData& rest = *_sharedMesh;
    const bool normals = !rest.normals.empty();
    for (const Span& s : _spans) {
        const BoneSlot& slot = _slots[s.bone];
        if (!slot.moved) continue;
        skinRigid(slot.skin, slot.keepsLength, rest.positions.data() + s.first, _skinned.positions.data() + s.first,
                  normals ? rest.normals.data() + s.first : nullptr,
                  normals ? _skinned.normals.data() + s.first : nullptr, s.count);
    }
    for (std::uint32_t v : _blended) skinBlended(v);
    _skinnedOnce = true;
    ++_skinVersion;
    return true;
}

}  // namespace host
