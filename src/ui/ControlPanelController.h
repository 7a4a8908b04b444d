// The hidden developer control panel: three fingers held on the upper half of the screen (or F12
// held, on the desktop) for `check3FingerDuration` frames toggle it. It shows the saved level and
// the ads switch of the player data and offers buttons that raise the level, reset the save,
// capture the main camera and hide the panel (reloading the active scene).
#pragma once

#include <boost/describe.hpp>

#include "host/scene/Behaviour.h"
#include "host/scene/GameObject.h"
#include "host/ui/UIDropdown.h"
#include "host/ui/UIText.h"
#include "host/ui/UIToggle.h"
#include "persistence/DataSO.h"

class ControlPanelController : public host::Behaviour {
public:
    host::Ref<DataSO> data;
    host::Ref<host::UIText> levelText;  // "Level: " and data.level
    host::Ref<host::UIText> goldText;   // not driven by code
    host::Ref<host::UIToggle> skipAdstoggle;
    host::Ref<host::UIDropdown> languageDropdown;  // not driven by code
    host::Ref<host::GameObject> panel;
    int check3FingerDuration = 60;  // frames
    int check3FingerCounter = 0;    // frames still needed

    void hidePanel();
    // Adds `level` to the saved level, kept at least 1 and without overflow; saves.
    void increaseLevel(int level);
    void increaseGold(int gold);
    void setSkipAds(bool skipAds);
    void resetSave();
    void onRateUsPressed() {}
    void onMechanicCompletePressed() {}
    void onLevelCompletePressed() {}
    void onLevelFailedPressed() {}

    // Entry points for the panel's controls, whose bindings call methods without arguments.
    void onIncreaseLevelPressed() { increaseLevel(1); }
    void onSkipAdsToggled();
    // Writes a 512 x 512 capture of the main camera to the data directory ("p.png").
    void onCapturePressed();

    bool panelShown() const;

protected:
    void start() override;
    void update() override;

private:
    void toggleShow();
    void reset3FingerCounter() { check3FingerCounter = check3FingerDuration; }
    bool check3Finger() const;
    // Shows the data and, with `save`, writes the save files.
    void updateData(bool save = true);
    void reloadActiveScene();

    BOOST_DESCRIBE_CLASS(ControlPanelController, (),
                         (data, levelText, goldText, skipAdstoggle, languageDropdown, panel, check3FingerDuration,
                          hidePanel, onRateUsPressed, onMechanicCompletePressed, onLevelCompletePressed,
                          onLevelFailedPressed, onIncreaseLevelPressed, onSkipAdsToggled, onCapturePressed, resetSave),
                         (), ())
};
