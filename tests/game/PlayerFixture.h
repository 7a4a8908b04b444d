// A headless level for the actor tests: a dispatcher, a 40 x 40 floor on the "Ground" layer with
// its top at y = 0, a "Level" root the actors live under (offset and turned, so that local and
// world poses differ), the joystick stand-in steered through the input feed, and builders for the
// shipped actor templates and for plain boxes.
#pragma once

#include <string>
#include <string_view>

#include "HeadlessWorld.h"
#include "core/Dispatcher.h"
#include "host/core/TypeRegistry.h"
#include "host/input/JoystickInput.h"
#include "host/math/Math.h"

class Player;

namespace game_test {

inline constexpr float kDt = 1.0f / 60.0f;

class PlayerFixture : public testing_support::HeadlessWorld {
protected:
    PlayerFixture();

    // An instance of `assets/<path>` at a world position under the level (or `parent`).
    host::GameObject* spawn(std::string_view path, host::Vec3 position, host::Transform* parent = nullptr);
    // The shipped player at `position`, steered by `joystick`.
    Player* spawnPlayer(host::Vec3 position);
    // A box collider of `size` centred at `position`; with `dynamic` it gets a rigid body.
    host::GameObject* box(const std::string& name, host::Vec3 position, host::Vec3 size, std::string tag = "Untagged",
                          bool dynamic = false);

    // Between frames: takes effect when the next frame begins.
    void stick(host::Vec2 direction);
    void releaseStick();
    void pointerDown();
    void pointerUp();

    Vantor::Dispatcher* dispatcher = nullptr;
    host::GameObject* level = nullptr;
    host::JoystickInput* joystick = nullptr;
};

// Sets the editor field `name` of `target`, as a content file would; fails the test when there is
// no such field or it is not a T.
template <class T> void setField(host::Object& target, std::string_view name, T value) {
    const host::TypeInfo* type = host::TypeRegistry::instance().typeOf(target);
    const host::FieldInfo* field = type ? type->field(name) : nullptr;
    ASSERT_NE(field, nullptr) << "no field " << name;
    ASSERT_EQ(field->type, host::fieldTypeOf<T>()) << "field " << name << " is not of the given type";
    *static_cast<T*>(field->address(dynamic_cast<void*>(&target))) = std::move(value);
}

// Horizontal distance between two points.
inline float flatDistance(host::Vec3 a, host::Vec3 b) {
    a.y = b.y = 0;
    return host::Vec3::distance(a, b);
}

}  // namespace game_test
