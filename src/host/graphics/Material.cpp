/*
 * Copies materials for per-object changes and supplies the one shared default, built on first use.
 */
#include "host/graphics/Material.h"

#include "host/core/Registration.h"

namespace host {

HOST_REGISTER_ASSET(Material, "Material", "Material");

std::unique_ptr<Material> Material::instantiate() const {
    auto copy = std::make_unique<Material>();
    copy->copyFieldsFrom(*this);
    // The name is set here because copyFieldsFrom() leaves it alone: "Rock" becomes "Rock
    // (Instance)".
    copy->setName((name().empty() ? std::string("Material") : name()) + " (Instance)");
    return copy;
}

// A field added to the class must be added here too, or instances silently fall back to its
// default.
void Material::copyFieldsFrom(const Material& o) {
    _color = o._color;
    _texture = o._texture;
    _textureOffset = o._textureOffset;
    _textureScale = o._textureScale;
    _unlit = o._unlit;
    _transparent = o._transparent;
    _doubleSided = o._doubleSided;
    _emission = o._emission;
    _rim = o._rim;
}

const Material& Material::defaultMaterial() {
    static const Material* material = [] {
        auto* m = new Material();  // never freed: renderers may read it during static destruction
        m->setName("Default-Material");
        m->_color = {0.92f, 0.92f, 0.92f, 1.0f};
        return m;
    }();
    return *material;
}

}  // namespace host
