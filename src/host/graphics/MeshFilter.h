// Which mesh a scene object shows: a built-in one by name ("Cube", "Sphere", "Capsule", "Cylinder",
// "Plane", "Quad") or mesh data set in code, such as a vision fan rebuilt every frame. Only a
// change of the data makes the renderer upload it again.
#pragma once

#include <boost/describe.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "host/render/MeshData.h"
#include "host/render/Primitives.h"
#include "host/scene/Component.h"

namespace host {

class MeshFilter final : public Component {
public:
    // The built-in mesh named by the `_mesh` field; none for an empty or unknown name.
    std::optional<Primitives::Kind> builtinMesh() const;
    void setBuiltinMesh(std::string_view name);
    static std::optional<Primitives::Kind> builtinKind(std::string_view name);
    static const char* builtinName(Primitives::Kind kind);

    // Shows `data` instead of the built-in mesh. Copies into storage kept from the last call, and
    // data equal to what is shown already counts as no change.
    void setMesh(const MeshData& data);
    // The mesh data for writing in place (cleared or not, as the caller likes); counts as a change.
    MeshData& editMesh();
    // Back to the built-in mesh; the data's storage is kept for a later setMesh.
    void clearMesh();
    bool hasCustomMesh() const { return _custom; }
    const MeshData* customMesh() const { return _custom ? &_data : nullptr; }
    // Name of the custom mesh (for logs), e.g. "View Mesh".
    const std::string& meshName() const { return _custom ? _customName : _mesh; }
    void setMeshName(std::string name) { _customName = std::move(name); }
    // Grows with every change of the custom mesh.
    std::uint64_t version() const { return _version; }

    std::string _mesh;

private:
    MeshData _data;
    std::string _customName;
    bool _custom = false;
    std::uint64_t _version = 0;
    BOOST_DESCRIBE_CLASS(MeshFilter, (), (_mesh), (), ())
};

}  // namespace host
