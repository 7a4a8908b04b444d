/*
 * Runs a hidden control panel that a held gesture opens and closes. The update loop counts the
 * gesture down and toggles the panel, and each toggle goes through updateData, which copies the
 * shared data asset into the widgets and, unless told otherwise, saves through the database. Level
 * changes take the same path, while a reset saves directly and then reloads the scene. The start
 * step must run first, since it fills the countdown.
 */
#include "ui/ControlPanelController.h"

#include <algorithm>
#include <limits>

#include "host/core/Log.h"
#include "host/core/Registration.h"
#include "host/graphics/Camera.h"
#include "host/input/Input.h"
#include "host/scene/World.h"
#include "host/ui/UIText.h"
#include "host/ui/UIToggle.h"
#include "persistence/BaseDatabase.h"
#include "util/Utils.h"

HOST_REGISTER_COMPONENT(ControlPanelController, "ControlPanelController", "ControlPanelController");

namespace {
Vantor::BaseDatabase* database() { return Vantor::BaseDatabase::instance(); }
}  // namespace

void ControlPanelController::start() {
    check3FingerCounter = check3FingerDuration;
    // Shown, not saved: a save file the database could not read stays as it is at start-up
    // instead of being replaced by the defaults before anyone touched the panel.
    updateData(false);
    // Only the panel is hidden, not this object, whose update polls for the gesture.
    gameObject().setActive(true);
    if (host::GameObject* p = panel.get()) p->setActive(false);
}

// Without a data asset it returns before saving; without a database the widgets are still
// refreshed.
void ControlPanelController::updateData(bool save) {
    DataSO* d = data.get();
    if (!d) {
        host::Log::error("[ControlPanelController::updateData] No data asset is set.");
        return;
    }
    if (host::UIText* text = levelText.get()) text->setText("Level: " + std::to_string(d->level));
    // Showing the saved value is not a change of it: no value-changed notice.
    if (host::UIToggle* toggle = skipAdstoggle.get()) toggle->setIsOnWithoutNotify(d->disableAds);
    if (!save) return;
    if (Vantor::BaseDatabase* db = database())
        db->saveGame();
    else
        host::Log::error("[ControlPanelController::updateData] No database: the save files are not written.");
}

bool ControlPanelController::check3Finger() const {
    const host::Input& in = host::Input::of(world());
    // The desktop's stand-in for the gesture.
    if (in.keyHeld("F12")) return true;
    const float middle = float(in.screen().height) * 0.5f;
    int fingers = 0;
    for (const host::Touch& t : in.touches()) {
        if (t.phase == host::TouchPhase::Ended) continue;  // a lifted finger is not held
        // One touch at or below mid-height rejects the whole gesture: on a 1000-pixel screen each
        // y must exceed 500.
        if (t.position.y <= middle) return false;
        ++fingers;
    }
    // Exactly three, so a fourth finger breaks the hold.
    return fingers == 3;
}

// The duration counts updates, not seconds: at 30, the panel toggles on the 30th consecutive
// update with the gesture held, and one update without it starts the count over.
void ControlPanelController::update() {
    if (check3Finger())
        check3FingerCounter -= 1;
    else
        check3FingerCounter = check3FingerDuration;
    if (check3FingerCounter <= 0) toggleShow();
}

void ControlPanelController::toggleShow() {
    // Refilled here so that a gesture still held needs another full countdown before toggling
    // again.
    check3FingerCounter = check3FingerDuration;
    if (host::GameObject* p = panel.get()) p->setActive(!p->activeSelf());
    updateData();
}

bool ControlPanelController::panelShown() const {
    host::GameObject* p = panel.get();
    return p && p->activeSelf();
}

void ControlPanelController::reloadActiveScene() {
    if (host::Scene* scene = world().activeScene()) world().loadSceneDeferred(scene->name());
}

void ControlPanelController::hidePanel() {
    if (host::GameObject* p = panel.get()) p->setActive(false);
    reloadActiveScene();
}

void ControlPanelController::increaseLevel(int level) {
    DataSO* d = data.get();
    // Both are checked before the level is touched, so a missing database cannot leave a changed
    // but unsaved level.
    if (!d || !database()) {
        host::Log::error("[ControlPanelController::increaseLevel] No data asset or database: nothing is changed.");
        return;
    }
    // Saturating, and never below the first level.
    long long next = static_cast<long long>(d->level) + level;
    // The sum is formed in the wider type and clamped before narrowing; a negative amount is
    // allowed, so level 3 with -5 gives -2 and is stored as 1.
    next = std::min<long long>(next, std::numeric_limits<decltype(d->level)>::max());
    d->level = static_cast<decltype(d->level)>(std::max<long long>(next, 1));
    updateData();
}

void ControlPanelController::increaseGold(int /*gold*/) { updateData(); }

void ControlPanelController::setSkipAds(bool skipAds) {
    if (DataSO* d = data.get()) d->disableAds = skipAds;
}

void ControlPanelController::onSkipAdsToggled() {
    if (host::UIToggle* toggle = skipAdstoggle.get()) setSkipAds(toggle->isOn());
}

void ControlPanelController::resetSave() {
    Vantor::BaseDatabase* db = database();
    if (!db) {
        host::Log::error("[ControlPanelController::resetSave] No database: nothing is reset.");
        return;
    }
    db->reset();
    // Saved before the reload is requested, so the reset is handed to the database first.
    db->saveGame();
    reloadActiveScene();
}

void ControlPanelController::onCapturePressed() {
    host::Camera* camera = host::Camera::main();
    if (!camera) {
        host::Log::warning("[ControlPanelController::onCapturePressed] No main camera to capture.");
        return;
    }
    if (Vantor::Utils::makeSquarePngFromOurVirtualThingy(*camera))
        host::Log::info("[ControlPanelController::onCapturePressed] Capture written to " +
                        Vantor::Utils::OurTempSquareImageLocation());
}
