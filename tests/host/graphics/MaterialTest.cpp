// A renderer's own material is a copy made on first access; the shared material stays as it was.
#include <gtest/gtest.h>

#include <memory>

#include "HeadlessWorld.h"
#include "host/graphics/Material.h"
#include "host/graphics/MeshRenderer.h"

namespace {

using namespace host;

class MaterialAccess : public testing_support::HeadlessWorld {
protected:
    MaterialAccess() {
        shared->setName("Crate");
        shared->setColor({0.2f, 0.4f, 0.6f, 1.0f});
        shared->setMainTextureOffset({0.5f, 0});
        a = make("A")->addComponent<MeshRenderer>();
        b = make("B")->addComponent<MeshRenderer>();
        a->setSharedMaterial(shared.get());
        // Writes the field without the setter, so the checks on b show that drawnMaterial follows
        // the field alone and needs no work done at assignment.
        b->_material = shared.get();  // as a scene file sets it
    }
    std::unique_ptr<Material> shared = std::make_unique<Material>();
    MeshRenderer* a = nullptr;
    MeshRenderer* b = nullptr;
};

TEST_F(MaterialAccess, ChangingTheOwnMaterialLeavesTheSharedOneAndOtherRenderersAlone) {
    Material& own = a->material();
    EXPECT_NE(&own, shared.get());
    EXPECT_EQ(own.color(), shared->color());
    EXPECT_EQ(own.mainTextureOffset(), shared->mainTextureOffset());
    EXPECT_EQ(own.name(), "Crate (Instance)");

    own.setColor({0.2f, 0.4f, 0.6f, 0.3f});
    own.setMainTextureOffset({0, -0.25f});
    EXPECT_EQ(shared->color(), (Color{0.2f, 0.4f, 0.6f, 1.0f}));
    EXPECT_EQ(shared->mainTextureOffset(), (Vec2{0.5f, 0}));
    // Having an own copy changes what is drawn, not what sharedMaterial returns. Renderer b, which
    // never asked for a copy, keeps drawing the shared one.
    EXPECT_EQ(a->sharedMaterial(), shared.get());
    EXPECT_EQ(&a->drawnMaterial(), &own);
    EXPECT_EQ(&b->drawnMaterial(), shared.get());
}

TEST_F(MaterialAccess, TheSameInstanceComesBackUntilANewSharedMaterialIsSet) {
    Material* first = &a->material();
    // The rim value marks the copy: a fresh copy made on a later access would have lost it.
    first->setRim(0.9f);
    EXPECT_EQ(&a->material(), first);
    EXPECT_FLOAT_EQ(a->material().rim(), 0.9f);

    Material other;
    other.setColor(Color::red());
    // Setting a shared material drops the own copy. The next call to material() copies from the
    // new one, hence red instead of the old colour.
    a->setSharedMaterial(&other);
    EXPECT_FALSE(a->hasMaterialInstance());
    EXPECT_EQ(&a->drawnMaterial(), &other);
    EXPECT_EQ(a->material().color(), Color::red());
}

TEST_F(MaterialAccess, SharedMaterialChangesReachRenderersWithoutAnOwnCopy) {
    shared->setColor(Color::green());
    EXPECT_EQ(b->drawnMaterial().color(), Color::green());
}

TEST_F(MaterialAccess, WithoutAMaterialTheOwnCopyStartsFromTheDefault) {
    MeshRenderer* bare = make("Bare")->addComponent<MeshRenderer>();
    EXPECT_EQ(bare->sharedMaterial(), nullptr);
    EXPECT_EQ(&bare->drawnMaterial(), &Material::defaultMaterial());
    // The default material is shared by renderers that have none, so a write that reached it would
    // recolour them too. Its colour is kept from before the change for the comparison.
    Color before = Material::defaultMaterial().color();
    bare->material().setColor(Color::blue());
    EXPECT_EQ(Material::defaultMaterial().color(), before);
    EXPECT_EQ(bare->drawnMaterial().color(), Color::blue());
}

TEST_F(MaterialAccess, ARefToTheOwnCopyReportsNoneOnceTheRendererIsGone) {
    // The copy belongs to the renderer and is not destroyed by name here. The Ref has to turn
    // empty because its owner went away.
    Ref<Material> own(&a->material());
    world().destroyImmediate(&a->gameObject());
    frames(1);  // memory of destroyed objects goes at the end of the frame
    EXPECT_FALSE(own);
}

}  // namespace
