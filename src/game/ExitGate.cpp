/*
 * Counts chicks that enter the trigger, places them around the gate and announces completion by
 * events. A delivery runs through onTriggerEnter(): the chick is retagged and disabled,
 * stackChickens() places it using the count before this delivery, and only then does the count
 * rise and checkEggCount() compare it with the target. Independently of deliveries, update()
 * scrolls the marker's texture.
 */
#include "game/ExitGate.h"

#include <cmath>
#include <string>

#include "audio/AudioPlayer.h"
#include "core/Events.h"
#include "core/VantorExtensions.h"
#include "game/Chick.h"
#include "haptics/GameHaptics.h"
#include "host/core/Registration.h"
#include "host/graphics/Material.h"
#include "host/graphics/MeshRenderer.h"
#include "host/graphics/TextMesh.h"
#include "host/physics/components/Collider.h"
#include "host/scene/World.h"

HOST_REGISTER_COMPONENT(ExitGate, "ExitGate", "ExitGate");

using Vantor::Event;
using Vantor::VantorExtensions;

namespace {
// Degrees to radians as the ring layout has always used it (slightly short of pi / 180).
constexpr float kRingDegToRad = 0.017453292f;
}  // namespace

host::TextMesh* ExitGate::chickCountText() const { return _chickCountText.get(); }

host::MeshRenderer* ExitGate::objectiveRenderer() const { return _objectiveRenderer.get(); }

void ExitGate::start() { onInitialize(); }

void ExitGate::update() { objectiveAnimation(); }

void ExitGate::onInitialize() {
    _currentEggCount = 0;
    _initTarget = 1;
    _tempCollected = 0;
    // The data is the target, not the current count.
    VantorExtensions::dispatchEvent(*this, Event<int>(Events::SET_EGG_COUNT_TEXT, _targetEggCount));
    // Called here as well to write the initial label, such as 0/3.
    checkEggCount();
}

void ExitGate::checkEggCount() {
    if (host::TextMesh* label = _chickCountText.get())
        label->setText(std::to_string(_currentEggCount) + "/" + std::to_string(_targetEggCount));
    if (_currentEggCount < _targetEggCount) return;
    VantorExtensions::dispatchEvent(*this, Event<int>(Events::FINISH_PARTICLE, 0));
    VantorExtensions::dispatchEvent(*this, Event<bool>(Events::SET_MOVE_STATE_GUARD, false));
    VantorExtensions::dispatchEvent(*this, Event<int>(Events::DISABLE_PLAYER_CONTROLLER, 0));
    VantorExtensions::dispatchEvent(*this, Event<host::Object*>(Events::LEVEL_COMPLETED, this));
}

void ExitGate::onTriggerEnter(host::Collider& other) {
    host::GameObject& chick = other.gameObject();
    if (!chick.compareTag("Chick")) return;
    // Retagged first, so that the chick's other colliders entering in the same step count nothing.
    chick.setTag("Untagged");
    if (Chick* c = chick.getComponent<Chick>()) c->_disableChick();
    stackChickens(chick.transform());
    _currentEggCount += 1;
    AudioPlayer::PlaySFX(AudioFX::ChickDelivered);
    GameHaptics::chickDelivered();
    checkEggCount();
}

void ExitGate::stackChickens(host::Transform& chick) {
    // Parented first, because the positions set below are local to the gate.
    chick.setParent(&transform(), true);
    // The place within the current ring, counted from 0 and read before the increment, so a ring's
    // first chick sits at angle 0.
    const int k = _tempCollected;
    _tempCollected += 1;
    // The count rises only after stacking, so 0 means this is the level's first chick.
    if (_currentEggCount == 0) {
        _initTarget = 4;
        chick.setLocalPosition({0, 0, 0});
        // The centre chick takes no place in the ring of 4 that follows, so the increment above is
        // undone.
        _tempCollected = 0;
        return;
    }
    // With 4 places, k = 1 gives 90 degrees; at radius 0.8 that is about (0, 0, 0.8).
    const float angle = (360.0f / float(_initTarget)) * float(k) * kRingDegToRad;
    chick.setLocalPosition({std::cos(angle) * _initRadius, 0, std::sin(angle) * _initRadius});
    // With the default sizes, the fourth chick fills the ring at radius 0.8, and the next one
    // starts a ring of 8 at 1.4.
    if (_tempCollected == _initTarget) {
        _initTarget *= 2;
        _initRadius += _radiusIncreaseSize;
        _tempCollected = 0;
    }
}

void ExitGate::objectiveAnimation() {
    if (host::MeshRenderer* marker = _objectiveRenderer.get())
        marker->material().setMainTextureOffset({0, std::sin(_initialAngle * host::kDeg2Rad)});
    _initialAngle += float(world().time().deltaTime) * _angleIncreaseSize;
    // Between 180 and 270 degrees the sine falls from 0 to -1, so the restart shifts the offset by
    // about one whole texture length, which a repeating texture does not show.
    if (_initialAngle >= 270.0f) _initialAngle = 180.0f;
}
