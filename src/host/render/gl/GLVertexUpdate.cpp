// The per-frame vertex upload of skinned meshes: positions and normals into the mesh's dynamic
// buffers, its uvs and indices left in place.
#include "host/render/gl/GLRendererImpl.h"

namespace host {

bool GLRenderer::updateVertices(MeshId id, std::span<const Vec3> positions, std::span<const Vec3> normals) {
    auto it = _impl->meshes.find(id.value);
    if (it == _impl->meshes.end()) return false;
    const gl::GLMesh& m = it->second;
    if (positions.size() != m.vertexCount || (!normals.empty() && normals.size() != m.vertexCount)) return false;
    // Same size again: the driver orphans the old storage, so this never waits on the last draw.
    auto upload = [](GLuint buffer, std::span<const Vec3> data) {
        glBindBuffer(GL_ARRAY_BUFFER, buffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size_bytes()), data.data(), GL_DYNAMIC_DRAW);
    };
    upload(m.buffers[0], positions);
    if (!normals.empty()) upload(m.buffers[1], normals);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return true;
}

}  // namespace host
