// A headless world whose RenderSystem draws into a RecordingRenderer, with builders for drawn objects.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "HeadlessWorld.h"
#include "RecordingRenderer.h"
#include "host/graphics/Material.h"
#include "host/graphics/MeshFilter.h"
#include "host/graphics/MeshRenderer.h"
#include "host/graphics/RenderSystem.h"

namespace graphics_test {

// Points the world's render system at a recording renderer for the fixture's lifetime, so a test
// can build objects, run a frame and inspect what was drawn. The frame helper returns a reference
// to the recorder's own last frame, not a copy.
class RenderFixture : public testing_support::HeadlessWorld {
protected:
    RenderFixture() : system(host::RenderSystem::of(world())) { system.setRenderer(&renderer); }
    // The renderer is a member and dies before the base class does, so the system must let go of
    // it first.
    ~RenderFixture() override { system.setRenderer(nullptr); }

    host::Material* material(host::Color color) {
        materials.push_back(std::make_unique<host::Material>());
        materials.back()->setColor(color);
        return materials.back().get();
    }
    host::GameObject* drawn(const std::string& name, const char* mesh = "Cube", host::Material* m = nullptr) {
        host::GameObject* go = make(name);
        go->addComponent<host::MeshFilter>()->setBuiltinMesh(mesh);
        go->addComponent<host::MeshRenderer>()->setSharedMaterial(m);
        return go;
    }
    const host::RenderFrame& frame() {
        frames(1);
        return renderer.last;
    }

    RecordingRenderer renderer;
    host::RenderSystem& system;
    // Held by pointer, so addresses given to mesh renderers stay valid when the vector grows.
    std::vector<std::unique_ptr<host::Material>> materials;
};

}  // namespace graphics_test
