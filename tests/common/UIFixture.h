// A headless world on a 1080 x 1920 screen (so one canvas unit of the 1080 x 1920 reference is one
// pixel) with the game's event dispatcher, builders for canvases and elements in code, and pointer
// input that reaches the UI when the next frame begins. The fixture of the host UI and the game's
// UI tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "HeadlessWorld.h"
#include "core/Dispatcher.h"
#include "host/core/TypeRegistry.h"
#include "host/input/InputSystem.h"
#include "host/ui/Canvas.h"
#include "host/ui/CanvasScaler.h"
#include "host/ui/RectTransform.h"
#include "host/ui/UIImage.h"
#include "host/ui/UISystem.h"

namespace testing_support {

// One frame of the headless clock, in seconds.
inline constexpr float kDt = 1.0f / 60.0f;

class UIFixture : public HeadlessWorld {
protected:
    UIFixture();

    // Resizes the screen as a window would; its density and safe area stay.
    void setScreen(int width, int height) { feed().resize(width, height); }
    host::InputFeed& feed() { return host::InputSystem::install(world()).feed(); }
    host::UISystem& ui() { return host::UISystem::of(world()); }

    // A screen-space canvas scaled from the 1080 x 1920 reference, as an object under `parent`.
    host::GameObject* canvasObject(const std::string& name, host::Transform* parent = nullptr);
    // The same as a root canvas drawn in `sortingOrder`.
    host::Canvas* canvas(const std::string& name, int sortingOrder = 0);

    // An element under `parent` with the given anchoring (canvas units).
    host::RectTransform& element(const std::string& name, host::Component& parent, host::Vec2 anchorMin,
                                 host::Vec2 anchorMax, host::Vec2 pivot, host::Vec2 anchored, host::Vec2 sizeDelta);
    // A child of `size` at `anchored` from the parent's centre.
    host::GameObject* rect(const std::string& name, host::GameObject& parent, host::Vec2 size,
                           host::Vec2 anchored = {});
    // A child stretched over its parent.
    host::GameObject* stretched(const std::string& name, host::GameObject& parent);
    // A centred image of `size` at `anchored` from the parent's centre.
    host::UIImage* image(const std::string& name, host::Component& parent, host::Vec2 anchored, host::Vec2 size);

    // Pointer input posted between frames applies when the next frame begins.
    void touchDown(std::int64_t finger, host::Vec2 at) { feed().touchDown(finger, at); }
    void touchMove(std::int64_t finger, host::Vec2 at) { feed().touchMoved(finger, at); }
    void touchUp(std::int64_t finger, host::Vec2 at) { feed().touchUp(finger, at); }
    // Down in one frame, up in the next: a tap.
    void tap(host::Vec2 at, std::int64_t finger = 0);

    Vantor::Dispatcher* dispatcher = nullptr;
};

// Sets the editor field `name` of `target`, as a content file would.
template <class T> void setField(host::Object& target, std::string_view name, T value) {
    const host::TypeInfo* type = host::TypeRegistry::instance().typeOf(target);
    const host::FieldInfo* field = type ? type->field(name) : nullptr;
    ASSERT_NE(field, nullptr) << "no field " << name;
    ASSERT_EQ(field->type, host::fieldTypeOf<T>()) << "field " << name << " is not of the given type";
    *static_cast<T*>(field->address(dynamic_cast<void*>(&target))) = std::move(value);
}

// Screen-pixel centre of an element.
host::Vec2 screenCentre(host::RectTransform& rt);

}  // namespace testing_support
