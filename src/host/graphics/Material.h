// How a mesh looks: colour (alpha honoured), texture with offset and tiling, and the shading
// switches of the renderer. A data asset ({"type": "Material", "fields": {...}}) shared by every
// renderer that names it; MeshRenderer::material() hands out a private copy for per-object changes.
#pragma once

#include <boost/describe.hpp>

#include <memory>
#include <string>

#include "host/content/Asset.h"
#include "host/math/Math.h"

namespace host {

class Material final : public Asset {
public:
    Material() = default;

    // A new material with the same fields, named "<name> (Instance)".
    std::unique_ptr<Material> instantiate() const;
    void copyFieldsFrom(const Material& other);
    // The white, lit material of renderers that name none. Shared: do not change it.
    static const Material& defaultMaterial();

    Color color() const { return _color; }
    void setColor(Color c) { _color = c; }
    // Path below assets/ of the main texture ("textures/Arrow.png"); empty for none.
    const std::string& mainTexture() const { return _texture; }
    void setMainTexture(std::string path) { _texture = std::move(path); }
    // uv' = uv * scale + offset; uv (0, 0) is the image's bottom-left.
    Vec2 mainTextureOffset() const { return _textureOffset; }
    void setMainTextureOffset(Vec2 offset) { _textureOffset = offset; }
    Vec2 mainTextureScale() const { return _textureScale; }
    void setMainTextureScale(Vec2 scale) { _textureScale = scale; }
    bool unlit() const { return _unlit; }
    void setUnlit(bool on) { _unlit = on; }
    // Blended even at alpha 1 (soft-edged textures). Alpha below 1 always blends.
    bool transparent() const { return _transparent; }
    void setTransparent(bool on) { _transparent = on; }
    bool doubleSided() const { return _doubleSided; }
    void setDoubleSided(bool on) { _doubleSided = on; }
    // Added after lighting, rgb scaled by its alpha.
    Color emission() const { return _emission; }
    void setEmission(Color c) { _emission = c; }
    // Soft light along the silhouette, 0..1.
    float rim() const { return _rim; }
    void setRim(float r) { _rim = r; }

    Color _color = Color::white();
    std::string _texture;
    Vec2 _textureOffset{0, 0};
    Vec2 _textureScale{1, 1};
    bool _unlit = false;
    bool _transparent = false;
    bool _doubleSided = false;
    Color _emission = Color::clear();
    float _rim = 0.2f;

private:
    BOOST_DESCRIBE_CLASS(Material, (),
                         (_color, _texture, _textureOffset, _textureScale, _unlit, _transparent, _doubleSided,
                          _emission, _rim),
                         (), ())
};

}  // namespace host
