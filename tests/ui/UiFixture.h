// The UI parts' test world: a headless world on a 1080 x 1920 screen (so one canvas unit of the
// 1080 x 1920 reference is one pixel), a dispatcher, pointer input through the input feed, and
// builders for canvases and rects.
#pragma once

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

namespace ui_test {

inline constexpr float kDt = 1.0f / 60.0f;

class UiFixture : public testing_support::HeadlessWorld {
protected:
    UiFixture();

    void setScreen(int width, int height);
    // A screen-space root canvas with a 1080 x 1920 reference scaler.
    host::GameObject* canvas(const std::string& name, host::Transform* parent = nullptr);
    // A child element with a rect transform of `size` at `anchored` under centred anchors.
    host::GameObject* rect(const std::string& name, host::GameObject& parent, host::Vec2 size,
                           host::Vec2 anchored = {});
    // A child stretched over its parent.
    host::GameObject* stretched(const std::string& name, host::GameObject& parent);
    host::UIImage* image(const std::string& name, host::GameObject& parent, host::Vec2 size, host::Vec2 anchored = {});

    // Pointer input; it reaches the UI when the next frame begins.
    host::InputFeed& feed() { return world().system<host::InputSystem>()->feed(); }
    void touchDown(int finger, host::Vec2 at) { feed().touchDown(finger, at); }
    void touchMove(int finger, host::Vec2 at) { feed().touchMoved(finger, at); }
    void touchUp(int finger, host::Vec2 at) { feed().touchUp(finger, at); }
    // Down in one frame, up in the next: a tap.
    void tap(host::Vec2 at);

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

}  // namespace ui_test
