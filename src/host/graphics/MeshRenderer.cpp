/*
 * Picks the mesh and material a renderer draws with, and keeps it in the RenderSystem's list while
 * enabled. A private material copy, once material() has made it, wins over the shared one until
 * setSharedMaterial drops it.
 */
#include "host/graphics/MeshRenderer.h"

#include "host/core/Registration.h"
#include "host/graphics/MeshFilter.h"
#include "host/graphics/RenderSystem.h"

namespace host {

HOST_REGISTER_COMPONENT(MeshRenderer, "MeshRenderer", "MeshRenderer");

MeshRenderer::~MeshRenderer() = default;

Material& MeshRenderer::material() {
    if (!_instance) {
        const Material* source = _material.get();
        _instance = (source ? *source : Material::defaultMaterial()).instantiate();
    }
    return *_instance;
}

void MeshRenderer::setSharedMaterial(Material* material) {
    _material = material;
    // Destroys the instance, so references returned earlier by material() dangle from here on.
    _instance.reset();
}

const Material& MeshRenderer::drawnMaterial() const {
    if (_instance) return *_instance;
    if (const Material* m = _material.get()) return *m;
    return Material::defaultMaterial();
}

MeshFilter* MeshRenderer::meshFilter() const {
    // Searched again on each call until a filter is found, so one added later is still picked up.
    if (!_filter) _filter = getComponent<MeshFilter>();
    return _filter.get();
}

void MeshRenderer::onEnable() { RenderSystem::of(world()).enlist(*this); }
void MeshRenderer::onDisable() { RenderSystem::of(world()).delist(*this); }

}  // namespace host
