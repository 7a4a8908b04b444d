#include "host/render/Primitives.h"

#include <algorithm>

namespace host::Primitives {

namespace {

// i0..i3 go clockwise around a quad seen from its front.
void addQuad(MeshData& m, uint32_t i0, uint32_t i1, uint32_t i2, uint32_t i3) {
    m.indices.insert(m.indices.end(), {i0, i1, i2, i0, i2, i3});
}

uint32_t addVertex(MeshData& m, Vec3 p, Vec3 n, Vec2 uv) {
    m.positions.push_back(p);
    m.normals.push_back(n);
    m.uvs.push_back(uv);
    return static_cast<uint32_t>(m.positions.size() - 1);
}

// Point on the unit circle in XZ at parameter t (0..1): t = 0 is +z and t grows clockwise when
// seen from above (towards +x), so rings swept by t keep the clockwise-front convention.
Vec3 ringDir(float t) {
    float a = t * 2.0f * kPi;
    return {std::sin(a), 0.0f, std::cos(a)};
}

// A surface of revolution about y from rows of (radius, y, normal-y-part, v): row 0 is the top.
struct Row {
    float radius, y;
    float normalRadial, normalY;
    float v;
};

void addRevolution(MeshData& m, std::span<const Row> rows, int segments) {
    uint32_t first = static_cast<uint32_t>(m.positions.size());
    uint32_t stride = static_cast<uint32_t>(segments + 1);
    for (const Row& r : rows)
        for (int j = 0; j <= segments; ++j) {
            float t = static_cast<float>(j) / static_cast<float>(segments);
            Vec3 d = ringDir(t);
            addVertex(m, {d.x * r.radius, r.y, d.z * r.radius},
                      Vec3{d.x * r.normalRadial, r.normalY, d.z * r.normalRadial}.normalized(), {t, r.v});
        }
    for (uint32_t i = 0; i + 1 < rows.size(); ++i)
        for (uint32_t j = 0; j < static_cast<uint32_t>(segments); ++j) {
            uint32_t a = first + i * stride + j;  // upper row, this segment
            uint32_t b = a + 1;                   // upper row, next segment (further clockwise)
            uint32_t c = a + stride, d = b + stride;
            // Seen from outside, a growing t runs to the left and a growing row runs down, so
            // b, a, c, d go clockwise. At a pole one triangle of the pair has no area: left out.
            if (rows[i].radius > 1e-6f) m.indices.insert(m.indices.end(), {b, a, c});
            if (rows[i + 1].radius > 1e-6f) m.indices.insert(m.indices.end(), {b, c, d});
        }
}

void addCap(MeshData& m, float y, float radius, bool up, int segments) {
    Vec3 n = up ? Vec3::up() : Vec3::down();
    uint32_t centre = addVertex(m, {0, y, 0}, n, {0.5f, 0.5f});
    uint32_t first = static_cast<uint32_t>(m.positions.size());
    for (int j = 0; j <= segments; ++j) {
        Vec3 d = ringDir(static_cast<float>(j) / static_cast<float>(segments));
        addVertex(m, {d.x * radius, y, d.z * radius}, n, {0.5f + d.x * 0.5f, 0.5f + d.z * 0.5f});
    }
    for (uint32_t j = 0; j < static_cast<uint32_t>(segments); ++j) {
        uint32_t a = first + j, b = a + 1;
        if (up)
            m.indices.insert(m.indices.end(), {centre, a, b});
        else
            m.indices.insert(m.indices.end(), {centre, b, a});
    }
}

}  // namespace

MeshData cube() {
    MeshData m;
    struct Face {
        Vec3 n, up;
    };
    const Face faces[] = {{{1, 0, 0}, {0, 1, 0}},   {{-1, 0, 0}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, 1}},
                          {{0, -1, 0}, {0, 0, -1}}, {{0, 0, 1}, {0, 1, 0}},  {{0, 0, -1}, {0, 1, 0}}};
    for (const Face& f : faces) {
        // The viewer's right when looking at the face from outside (along -n).
        Vec3 right = Vec3::cross(f.n, f.up);
        Vec3 c = f.n * 0.5f, u = right * 0.5f, v = f.up * 0.5f;
        uint32_t bl = addVertex(m, c - u - v, f.n, {0, 0});
        uint32_t tl = addVertex(m, c - u + v, f.n, {0, 1});
        uint32_t tr = addVertex(m, c + u + v, f.n, {1, 1});
        uint32_t br = addVertex(m, c + u - v, f.n, {1, 0});
        addQuad(m, bl, tl, tr, br);
    }
    return m;
}

MeshData sphere(int segments, int rings) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    std::vector<Row> rows;
    for (int i = 0; i <= rings; ++i) {
        float theta = kPi * static_cast<float>(i) / static_cast<float>(rings);
        float s = std::sin(theta), c = std::cos(theta);
        rows.push_back({0.5f * s, 0.5f * c, s, c, 1.0f - static_cast<float>(i) / static_cast<float>(rings)});
    }
    MeshData m;
    addRevolution(m, rows, segments);
    return m;
}

MeshData capsule(int segments, int capRings) {
    segments = std::max(segments, 3);
    capRings = std::max(capRings, 1);
    // v follows the arc length of the profile: quarter circle, straight part, quarter circle.
    const float r = 0.5f, arc = 0.5f * kPi * r, total = 2 * arc + 1.0f;
    std::vector<Row> rows;
    for (int i = 0; i <= capRings; ++i) {
        float theta = 0.5f * kPi * static_cast<float>(i) / static_cast<float>(capRings);
        float s = std::sin(theta), c = std::cos(theta);
        rows.push_back({r * s, 0.5f + r * c, s, c, 1.0f - arc * theta / (0.5f * kPi) / total});
    }
    for (int i = 0; i <= capRings; ++i) {
        float theta = 0.5f * kPi + 0.5f * kPi * static_cast<float>(i) / static_cast<float>(capRings);
        float s = std::sin(theta), c = std::cos(theta);
        float along = arc + 1.0f + arc * (theta - 0.5f * kPi) / (0.5f * kPi);
        rows.push_back({r * s, -0.5f + r * c, s, c, 1.0f - along / total});
    }
    MeshData m;
    addRevolution(m, rows, segments);
    return m;
}

MeshData cylinder(int segments) {
    segments = std::max(segments, 3);
    const Row rows[] = {{0.5f, 1.0f, 1, 0, 1}, {0.5f, -1.0f, 1, 0, 0}};
    MeshData m;
    addRevolution(m, rows, segments);
    addCap(m, 1.0f, 0.5f, true, segments);
    addCap(m, -1.0f, 0.5f, false, segments);
    return m;
}

MeshData plane(int cells) {
    cells = std::max(cells, 1);
    MeshData m;
    uint32_t stride = static_cast<uint32_t>(cells + 1);
    for (int iz = 0; iz <= cells; ++iz)
        for (int ix = 0; ix <= cells; ++ix) {
            float u = static_cast<float>(ix) / static_cast<float>(cells);
            float v = static_cast<float>(iz) / static_cast<float>(cells);
            addVertex(m, {u * 10.0f - 5.0f, 0, v * 10.0f - 5.0f}, Vec3::up(), {u, v});
        }
    // Seen from above x runs right and z runs up the screen.
    for (uint32_t iz = 0; iz < static_cast<uint32_t>(cells); ++iz)
        for (uint32_t ix = 0; ix < static_cast<uint32_t>(cells); ++ix) {
            uint32_t bl = iz * stride + ix, br = bl + 1, tl = bl + stride, tr = tl + 1;
            addQuad(m, bl, tl, tr, br);
        }
    return m;
}

MeshData quad() {
    MeshData m;
    Vec3 n{0, 0, -1};
    uint32_t bl = addVertex(m, {-0.5f, -0.5f, 0}, n, {0, 0});
    uint32_t tl = addVertex(m, {-0.5f, 0.5f, 0}, n, {0, 1});
    uint32_t tr = addVertex(m, {0.5f, 0.5f, 0}, n, {1, 1});
    uint32_t br = addVertex(m, {0.5f, -0.5f, 0}, n, {1, 0});
    addQuad(m, bl, tl, tr, br);
    return m;
}

bool hasDetailLevels(Kind kind) { return kind == Kind::Sphere || kind == Kind::Capsule || kind == Kind::Cylinder; }

MeshData make(Kind kind, int detail) {
    // Rings follow the segments, so the facets stay about square at every level.
    const int segments = kDetailSegments[std::clamp(detail, 0, kDetailLevels - 1)];
    switch (kind) {
        case Kind::Cube:
            return cube();
        case Kind::Sphere:
            return sphere(segments, segments / 2);
        case Kind::Capsule:
            return capsule(segments, segments / 4);
        case Kind::Cylinder:
            return cylinder(segments);
        case Kind::Plane:
            return plane();
        case Kind::Quad:
            return quad();
    }
    return {};
}

namespace {

// fan()'s positions and normal, in one pass over the rim.
void writeFanVertices(Vec3 apex, std::span<const Vec3> rim, MeshData& out) {
    const std::size_t n = rim.size();
    // Sized, then written in place: a rebuild of the same or a smaller fan touches no allocator.
    out.positions.resize(n + 1);
    Vec3* position = out.positions.data();
    position[0] = apex;
    position[1] = rim[0];
    Vec3 sum;
    for (std::size_t k = 0; k + 1 < n; ++k) {
        position[k + 2] = rim[k + 1];
        sum += Vec3::cross(rim[k] - apex, rim[k + 1] - apex);
    }
    // One flat normal: the fan is meant to be planar, and a per-vertex pass would cost more.
    Vec3 normal = sum.sqrMagnitude() > 0 ? sum.normalized() : Vec3::up();
    out.normals.assign(n + 1, normal);
}

// fan()'s indices and uvs, which depend on the rim's count `n` alone.
void writeFanTopology(std::size_t n, MeshData& out) {
    out.indices.resize((n - 1) * 3);
    uint32_t* index = out.indices.data();
    for (uint32_t k = 0; k + 1 < n; ++k, index += 3) {
        index[0] = 0;
        index[1] = k + 1;
        index[2] = k + 2;
    }
    out.uvs.resize(n + 1);
    out.uvs[0] = {0.5f, 0};
    const float last = static_cast<float>(n - 1);
    for (std::size_t k = 0; k < n; ++k) out.uvs[k + 1] = {static_cast<float>(k) / last, 1};
}

}  // namespace

void fan(Vec3 apex, std::span<const Vec3> rim, MeshData& out) {
    if (rim.size() < 2) {
        out.clear();
        return;
    }
    writeFanVertices(apex, rim, out);
    writeFanTopology(rim.size(), out);
}

void FanMesh::build(Vec3 apex, std::span<const Vec3> rim) {
    if (rim.size() < 2) {
        clear();
        return;
    }
    writeFanVertices(apex, rim, _mesh);
    if (rim.size() != _rimCount) writeFanTopology(rim.size(), _mesh);
    _rimCount = rim.size();
}

void FanMesh::clear() {
    _mesh.clear();
    _rimCount = 0;
}

}  // namespace host::Primitives
