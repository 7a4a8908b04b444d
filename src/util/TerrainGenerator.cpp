/*
 * Builds a grid in the member buffers, with heights sampled from the heightmap, then copies it
 * into the MeshFilter's mesh and from there into the collider. On awake, initializeMeshOperation
 * runs first, so that the filter and the heightmap pixels are ready before applyHeightmap uses
 * them. Later changes to the fields or the heightmap show only after another applyHeightmap.
 */
#include "util/TerrainGenerator.h"

#include <cmath>

#include <fmt/format.h>

#include "host/core/Log.h"
#include "host/core/Registration.h"
#include "host/physics/components/Collider.h"

HOST_REGISTER_COMPONENT(Vantor::TerrainGenerator, "TerrainGenerator", "Vantor::TerrainGenerator");

namespace Vantor {

void TerrainGenerator::awake() {
    initializeMeshOperation();
    host::MeshFilter* filter = _meshFilter.get();
    // A filter that already has a custom mesh keeps it; the call above has bound the collider to
    // it.
    if (filter && !filter->hasCustomMesh()) applyHeightmap();
}

void TerrainGenerator::initializeMeshOperation() {
    _meshFilter = getComponent<host::MeshFilter>();
    // Pixels already held win over the sprite, so a changed _heightmap is read only after
    // setHeightmap has cleared them.
    if (!_heightmapTexture && _heightmap) _heightmapTexture = host::Texture2D::fromImage(_heightmap->image());
    _heightmapWidth = _heightmapTexture ? float(_heightmapTexture->width()) : 0.0f;
    _heightmapHeight = _heightmapTexture ? float(_heightmapTexture->height()) : 0.0f;
    bindCollider();
}

void TerrainGenerator::setHeightmap(std::optional<host::Texture2D> heightmap) {
    _heightmapTexture = std::move(heightmap);
    _heightmapWidth = _heightmapTexture ? float(_heightmapTexture->width()) : 0.0f;
    _heightmapHeight = _heightmapTexture ? float(_heightmapTexture->height()) : 0.0f;
}

float TerrainGenerator::heightAt(int column, int row) const {
    if (!_heightmapTexture || _heightmapTexture->width() <= 0 || _heightmapTexture->height() <= 0) return 0.0f;
    // Sampling divides by the vertex count, not the tile count: the far edges are never read.
    int px = int(std::floor(_heightmapWidth * float(column) / float(_xTileCount + 1)));
    // With 10 tiles and a map 110 pixels high, rows 0 to 10 read pixels 0, 10, ... 100.
    int py = int(std::floor(_heightmapHeight * float(row) / float(_yTileCount + 1)));
    return _heightmapTexture->getPixel(px, py).r * _amplitude;
}

bool TerrainGenerator::applyHeightmap() {
    const int X = _xTileCount, Y = _yTileCount;
    if (X < 1 || Y < 1) {
        host::Log::error(
            fmt::format("[TerrainGenerator::applyHeightmap] Tile counts must be at least 1 ({0} x {1})!", X, Y));
        return false;
    }
    _xTileSize = float(_mapWidth) / float(X);
    _yTileSize = float(_mapHeight) / float(Y);
    // A side has one vertex more than it has tiles: 10 x 10 tiles make 121 vertices and 600
    // indices.
    const std::size_t W = std::size_t(X) + 1;
    _vertices.assign(W * (std::size_t(Y) + 1), {});
    _UVs.assign(_vertices.size(), {});
    _triangles.clear();
    _triangles.reserve(std::size_t(X) * std::size_t(Y) * 6);
    for (int i = 0; i <= Y; ++i) {
        for (int j = 0; j <= X; ++j) {
            std::size_t k = std::size_t(i) * W + std::size_t(j);
            // The pivot shifts the grid against its extents: 0.5 on a width of 100 puts x between
            // -50 and 50.
            _vertices[k] = {_xTileSize * float(j) - _pivotPoint.x * float(_mapWidth), heightAt(j, i),
                            _yTileSize * float(i) - _pivotPoint.y * float(_mapHeight)};
            _UVs[k] = {float(j) / float(X), float(i) / float(Y)};
        }
    }
    const auto w = std::uint32_t(W);
    for (std::uint32_t b = 0; b < std::uint32_t(Y); ++b) {
        for (std::uint32_t j = 0; j < std::uint32_t(X); ++j) {
            // For 10 tiles along x, w is 11 and the first tile gives (0, 11, 1) and (1, 11, 12).
            // Both triangles must keep this same winding, or their normals would point in opposite
            // directions.
            _triangles.insert(_triangles.end(), {j + w * b, j + w * (b + 1), j + w * b + 1});
            _triangles.insert(_triangles.end(), {j + w * b + 1, j + w * (b + 1), j + w * (b + 1) + 1});
        }
    }
    host::MeshFilter* filter = _meshFilter.get();
    // Covers a call made before the filter was cached. If none is found, the member buffers
    // already hold the new grid although the result is false.
    if (!filter) filter = (_meshFilter = getComponent<host::MeshFilter>()).get();
    if (!filter) {
        host::Log::error("[TerrainGenerator::applyHeightmap] The object has no MeshFilter!");
        return false;
    }
    if (!filter->hasCustomMesh()) filter->setMeshName(kRuntimeMeshName);
    host::MeshData& mesh = filter->editMesh();
    mesh.clear();
    mesh.positions = _vertices;
    mesh.uvs = _UVs;
    mesh.indices = _triangles;
    mesh.recalculateNormals();
    // Must follow the filling of the mesh, because the collider receives a copy of its positions
    // and indices.
    bindCollider();
    return true;
}

void TerrainGenerator::bindCollider() {
    host::MeshCollider* collider = getComponent<host::MeshCollider>();
    host::MeshFilter* filter = _meshFilter.get();
    if (!collider || !filter) return;
    // None first, then the mesh: the collider rebuilds its body even when the data looks the same.
    collider->setMesh(nullptr);
    const host::MeshData* mesh = filter->customMesh();
    // Leaves the collider without a mesh, as it was cleared above.
    if (!mesh || mesh->indices.empty()) return;
    auto triangles = std::make_shared<host::TriangleMesh>();
    triangles->vertices = mesh->positions;
    triangles->indices = mesh->indices;
    collider->setMesh(std::move(triangles));
}

}  // namespace Vantor
