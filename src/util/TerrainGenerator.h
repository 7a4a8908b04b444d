// TerrainGenerator: a rectangular grid mesh whose heights come from the red channel of a heightmap,
// for the ground pieces of a level, bound to the object's mesh collider so it collides as drawn.
// Needs a MeshFilter on its object; uses its MeshCollider when there is one. Scene files keep
// fields, not meshes, so on creation a generator whose filter shows no generated mesh yet
// generates it from its fields.
#pragma once

#include <boost/describe.hpp>

#include <memory>
#include <optional>
#include <vector>

#include "host/graphics/MeshFilter.h"
#include "host/graphics/Texture2D.h"
#include "host/math/Math.h"
#include "host/scene/Behaviour.h"
#include "host/ui/Sprite.h"

namespace Vantor {

class TerrainGenerator : public host::Behaviour {
public:
    static constexpr const char* kRuntimeMeshName = "RuntimeGenerated_Mesh";

    // Takes the mesh filter, records the heightmap's size and binds the mesh collider to the mesh.
    void initializeMeshOperation();
    // Generates the grid into the mesh filter and rebinds the collider. A tile count below 1 is
    // refused with an error line and leaves the mesh as it was; false then.
    bool applyHeightmap();
    // Saving the mesh as an asset is an authoring feature: nothing happens here.
    void saveMeshAsset() {}
    bool editMode() const { return _editMode; }

    // The height source in code (tests, tools); replaces what `_heightmap` names.
    void setHeightmap(std::optional<host::Texture2D> heightmap);

    const std::vector<host::Vec3>& vertices() const { return _vertices; }
    const std::vector<host::Vec2>& uvs() const { return _UVs; }
    const std::vector<std::uint32_t>& triangles() const { return _triangles; }
    float xTileSize() const { return _xTileSize; }
    float yTileSize() const { return _yTileSize; }

    host::Ref<host::Sprite> _heightmap;  // heights are 0 without one
    int _mapWidth = 100;                 // world units along x
    int _mapHeight = 100;                // world units along z
    int _xTileCount = 10;
    int _yTileCount = 10;
    host::Vec2 _pivotPoint{0.0f, 0.0f};  // grid origin as a fraction of the extents
    float _amplitude = 5.0f;             // height of a full-red pixel, world units
    bool _editMode = false;
    bool _disableMeshOperation = true;

protected:
    void awake() override;

private:
    float heightAt(int column, int row) const;
    void bindCollider();

    float _xTileSize = 1.0f;
    float _yTileSize = 1.0f;
    host::Ref<host::MeshFilter> _meshFilter;
    std::vector<host::Vec3> _vertices;
    std::vector<host::Vec2> _UVs;
    std::vector<std::uint32_t> _triangles;
    float _heightmapWidth = 0.0f;
    float _heightmapHeight = 0.0f;
    std::optional<host::Texture2D> _heightmapTexture;  // pixels of the heightmap, read once

    BOOST_DESCRIBE_CLASS(TerrainGenerator, (),
                         (_heightmap, _mapWidth, _mapHeight, _xTileCount, _yTileCount, _pivotPoint, _amplitude,
                          _editMode, _disableMeshOperation),
                         (), ())
};

}  // namespace Vantor
