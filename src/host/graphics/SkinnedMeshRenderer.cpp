#include "host/graphics/SkinnedMeshRenderer.h"

#include "host/core/Registration.h"

namespace host {

HOST_REGISTER_COMPONENT(SkinnedMeshRenderer, "SkinnedMeshRenderer", "host::SkinnedMeshRenderer");

void SkinnedMeshRenderer::bindCurrentPose() {
    Mat4 rendererToWorld = transform().localToWorldMatrix();
    _bindposes.resize(_bones.size());
    for (std::size_t i = 0; i < _bones.size(); ++i)
        if (Transform* bone = _bones[i].get()) _bindposes[i] = bone->localToWorldMatrix().inverse() * rendererToWorld;
}

void SkinnedMeshRenderer::bakeMesh(MeshData& out) const {
    out.clear();
    if (!_sharedMesh) return;
    const MeshData& rest = *_sharedMesh;
    out.uvs = rest.uvs;
    out.indices = rest.indices;
    out.positions.resize(rest.positions.size());
    out.normals.resize(rest.normals.size());

    // One skinning matrix per bone: rest (renderer local) -> bone local -> world -> renderer local.
    Mat4 worldToRenderer = transform().localToWorldMatrix().inverse();
    std::vector<Mat4> skin(_bones.size());
    for (std::size_t i = 0; i < _bones.size(); ++i) {
        Transform* bone = _bones[i].get();
        Mat4 bind = i < _bindposes.size() ? _bindposes[i] : Mat4::identity();
        skin[i] = bone ? worldToRenderer * bone->localToWorldMatrix() * bind : Mat4::identity();
    }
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

}  // namespace host
