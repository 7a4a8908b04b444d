// Draws the mesh of the MeshFilter on the same scene object with a material, while enabled.
#pragma once

#include <boost/describe.hpp>

#include <memory>

#include "host/graphics/Material.h"
#include "host/scene/Behaviour.h"

namespace host {

class MeshFilter;

class MeshRenderer final : public Behaviour {
public:
    ~MeshRenderer() override;

    // This renderer's own material: on first access a copy of the shared material (or of the
    // default one) that belongs to this renderer, so changing it changes this object only. The
    // same instance is returned until setSharedMaterial replaces it.
    Material& material();
    // The material assigned in the scene or by setSharedMaterial, shared with other renderers;
    // nullptr when none is assigned. Not affected by changes made through material().
    Material* sharedMaterial() const { return _material.get(); }
    // Assigns a shared material and drops this renderer's own copy.
    void setSharedMaterial(Material* material);
    bool hasMaterialInstance() const { return _instance != nullptr; }
    // What the renderer draws with: its own copy, else the shared material, else the default.
    const Material& drawnMaterial() const;

    // The mesh filter on the same scene object, or nullptr.
    MeshFilter* meshFilter() const;

    Ref<Material> _material;

protected:
    void onEnable() override;
    void onDisable() override;

private:
    std::unique_ptr<Material> _instance;
    mutable Ref<MeshFilter> _filter;
    BOOST_DESCRIBE_CLASS(MeshRenderer, (), (_material), (), ())
};

}  // namespace host
