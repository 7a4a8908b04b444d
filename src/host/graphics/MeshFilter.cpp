/*
 * Chooses between a built-in mesh, looked up by name in a small table, and mesh data held by the
 * component. `_custom` says which one applies, and `_version` rises when the data is replaced,
 * opened for editing or switched off, so a reader can compare numbers instead of vertices.
 */
#include "host/graphics/MeshFilter.h"

#include "host/core/Registration.h"

namespace host {

HOST_REGISTER_COMPONENT(MeshFilter, "MeshFilter", "MeshFilter");

namespace {
struct Builtin {
    const char* name;
    Primitives::Kind kind;
};
constexpr Builtin kBuiltins[] = {
    {"Cube", Primitives::Kind::Cube},       {"Sphere", Primitives::Kind::Sphere},
    {"Capsule", Primitives::Kind::Capsule}, {"Cylinder", Primitives::Kind::Cylinder},
    {"Plane", Primitives::Kind::Plane},     {"Quad", Primitives::Kind::Quad},
};

bool sameData(const MeshData& a, const MeshData& b) {
    return a.positions == b.positions && a.indices == b.indices && a.normals == b.normals && a.uvs == b.uvs;
}
}  // namespace

std::optional<Primitives::Kind> MeshFilter::builtinKind(std::string_view name) {
    for (const Builtin& b : kBuiltins)
        if (name == b.name) return b.kind;
    return std::nullopt;
}

const char* MeshFilter::builtinName(Primitives::Kind kind) {
    for (const Builtin& b : kBuiltins)
        if (b.kind == kind) return b.name;
    return "";
}

std::optional<Primitives::Kind> MeshFilter::builtinMesh() const { return builtinKind(_mesh); }

void MeshFilter::setBuiltinMesh(std::string_view name) {
    _mesh = std::string(name);
    // With no custom mesh set this returns early, so a changed name alone leaves `_version` as it
    // was.
    clearMesh();
}

void MeshFilter::setMesh(const MeshData& data) {
    // `_custom` is tested too because clearMesh keeps the old data: setting that same data again
    // must still switch it back on.
    if (_custom && sameData(_data, data)) return;
    // Vector assignment reuses the capacity already held, so a fan rebuilt every frame settles
    // into no allocation at all.
    _data.positions = data.positions;
    _data.normals = data.normals;
    _data.uvs = data.uvs;
    _data.indices = data.indices;
    _custom = true;
    ++_version;
}

MeshData& MeshFilter::editMesh() {
    _custom = true;
    // Counted before the caller writes, so a later round of edits needs a new call; writes through
    // a kept reference raise no version.
    ++_version;
    return _data;
}

void MeshFilter::clearMesh() {
    if (!_custom) return;
    _custom = false;
    ++_version;
}

}  // namespace host
