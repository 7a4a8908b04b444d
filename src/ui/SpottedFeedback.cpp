/*
 * Shows who caught the player when a level fails: a text mark above the guard, a flash of its
 * vision cone and a camera focus between guard and player. onLevelFailed builds these, lateUpdate
 * keeps them in place, and clear removes them at the next level load or on disable. A live
 * `_guard` means that a catch is being shown.
 */
#include "ui/SpottedFeedback.h"

#include "core/Events.h"
#include "core/VantorError.h"
#include "core/VantorExtensions.h"
#include "game/Guard.h"
#include "game/Player.h"
#include "host/core/Registration.h"
#include "host/graphics/MeshRenderer.h"
#include "host/scene/World.h"
#include "host/tween/Tweens.h"
#include "ui/PlayerTexts.h"
#include "view/CameraManager.h"
#include "view/FieldOfView.h"

HOST_REGISTER_COMPONENT(SpottedFeedback, "SpottedFeedback", "SpottedFeedback");

using Vantor::Event;
using Vantor::EventHandler;
using Vantor::VantorExtensions;

void SpottedFeedback::onEnable() {
    VantorExtensions::addListener<host::Object*>(
        *this, Events::LEVEL_FAILED, EventHandler<host::Object*>::bind<&SpottedFeedback::onLevelFailed>(this));
    VantorExtensions::addListener<host::Object*>(
        *this, Events::LEVEL_LOADED, EventHandler<host::Object*>::bind<&SpottedFeedback::onLevelLoaded>(this));
}

void SpottedFeedback::onDisable() {
    VantorExtensions::removeListener<host::Object*>(
        *this, Events::LEVEL_FAILED, EventHandler<host::Object*>::bind<&SpottedFeedback::onLevelFailed>(this));
    VantorExtensions::removeListener<host::Object*>(
        *this, Events::LEVEL_LOADED, EventHandler<host::Object*>::bind<&SpottedFeedback::onLevelLoaded>(this));
    // Once disabled, the component no longer hears the load event that would clear the mark and
    // the focus.
    clear();
}

void SpottedFeedback::onLevelLoaded(host::Object*, Event<host::Object*>&) { clear(); }

void SpottedFeedback::clear() {
    // `_mark` refers to the text component, so its scene object is what must be destroyed;
    // `_focus` is the object itself.
    if (_mark) world().destroy(&_mark->gameObject());
    if (_focus) world().destroy(_focus.get());
    _mark.reset();
    _focus.reset();
    // This also lets the next failure past the first test in onLevelFailed.
    _guard.reset();
    _player.reset();
}

// The payload is the guard whose touch caught the player, or the vision cone that saw it.
void SpottedFeedback::onLevelFailed(host::Object*, Event<host::Object*>& eventData) {
    if (_guard) return;  // a cone repeats its alarm: the first catch of the level is shown
    auto* component = dynamic_cast<host::Component*>(eventData.data());
    if (!component) return;
    // The payload may be the guard itself or a component below it, such as its cone; a failure
    // without a guard shows nothing.
    Guard* guard = dynamic_cast<Guard*>(component);
    if (!guard) guard = component->getComponentInParent<Guard>();
    if (!guard) return;
    _guard = guard;
    FieldOfView* cone = dynamic_cast<FieldOfView*>(component);
    // When the guard itself is the payload, its cone is looked up among its children, so it
    // flashes as well.
    if (!cone) cone = guard->getComponentInChildren<FieldOfView>();

    host::GameObject* mark = world().createObject("Spotted Mark");
    auto* text = mark->addComponent<host::TextMesh>();
    text->setText(PlayerTexts::kSpotted);
    text->setHeight(1.0f);
    text->setColor({1.0f, 0.82f, 0.1f, 1.0f});
    text->_faceCamera = true;
    _mark = text;

    if (cone) {
        if (auto* renderer = cone->getComponent<host::MeshRenderer>()) {
            host::Material& material = renderer->material();
            const host::Color rest = material.color();
            host::Ref<host::MeshRenderer> ref(renderer);
            // Each flash takes two loops, there and back, so the count is even and the cone ends
            // at its resting colour: 3 flashes are 6 loops.
            host::tweenColor(rest, _flashColor, _flashTime,
                             [ref](host::Color c) {
                                 if (ref) ref->material().setColor(c);
                             })
                .setLoops(_flashes * 2, host::LoopType::Yoyo)
                .setTarget(renderer);
        }
    }

    Player* player = world().findObjectOfType<Player>();
    auto* cameras = Vantor::BaseCameraManager<CameraType>::instance();
    // decltype only takes the return type and does not call bringCamera. The variable has to live
    // outside the try block, and stays null when the call throws.
    decltype(cameras->bringCamera(CameraType::Main)) camera = nullptr;
    // A scene without a main camera shows the mark and the flash only.
    try {
        if (cameras) camera = cameras->bringCamera(CameraType::Main);
    } catch (const Vantor::VantorError&) {
    }
    if (player && camera) {
        _player = &player->transform();
        _focus = world().createObject("Spotted Focus");
        // Moves the focus between guard and player before the camera gets it as target; until then
        // it stands where it was created. `_player` must be set by now, or place would skip the
        // focus.
        place();
        camera->changeTarget(&_focus->transform(), false);
    }
    // Places the mark when there is no player or camera and the branch above was skipped.
    place();
}

void SpottedFeedback::place() {
    Guard* guard = _guard.get();
    if (!guard) return;
    const host::Vec3 at = guard->transform().position();
    if (_mark) _mark->transform().setPosition(at + host::Vec3{0.0f, _markHeight, 0.0f});
    if (_focus && _player) {
        // The midpoint: a guard at x = 2 and a player at x = 6 put the focus at x = 4.
        _focus->transform().setPosition((at + _player->position()) * 0.5f);
        _focus->transform().setRotation(_player->rotation());
    }
}

// Runs after the updates, so the mark and the focus follow the positions reached in this frame.
void SpottedFeedback::lateUpdate() { place(); }

// Null while no catch is shown, and also for a catch without a player or a main camera.
host::Transform* SpottedFeedback::focus() const { return _focus ? &_focus->transform() : nullptr; }
