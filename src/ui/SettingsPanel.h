// SettingsPanel: the small settings screen over the game. Opening it pauses the game (time scale
// 0, restored on close) and shows one row per setting; each row's switch applies at once and is
// saved in the player data (`sound`, `disableHaptic`). Sound goes through the audio manager's
// switch event "SETTINGS_SOUND_STATE_CHANED", so everything that plays hears it.
//
// Keys and gamepad: Tab or the pad's back button opens it; Up / Down (or W / S, the d-pad) pick a
// row, Return, Space or the pad's A button flip it, Escape, Tab or the pad's B / back button close.
// Rows are a plain list in the scene file: a new row is an entry with its setting's name, its
// control and its highlight, and a case in applyRow / showRow.
#pragma once

#include <boost/describe.hpp>

#include <string>
#include <vector>

#include "host/scene/Behaviour.h"
#include "host/ui/Graphic.h"  // complete for the field descriptions of Selectable
#include "host/ui/Selectable.h"
#include "persistence/DataSO.h"

struct SettingsRow {
    std::string setting;                    // "sound" or "vibration"
    host::Ref<host::Selectable> control;    // the row's switch (a Toggle)
    host::Ref<host::GameObject> highlight;  // shown while keys or the pad select the row
};
BOOST_DESCRIBE_STRUCT(SettingsRow, (), (setting, control, highlight))

class SettingsPanel : public host::Behaviour {
public:
    static constexpr const char* kSound = "sound";
    static constexpr const char* kVibration = "vibration";
    // A row whose control is a LanguageButton: activating it picks the next language, which
    // applies when the panel closes (the scene is loaded again).
    static constexpr const char* kLanguage = "language";

    void open();
    void close();
    bool isOpen() const { return _open; }

    // The switches, as the rows apply them: saved, and sound also sent to the audio manager.
    void setSound(bool on);
    void setVibration(bool on);
    // The saved values onto the rows and the audio manager; the panel does this when it starts.
    void applySavedSettings();

    // Keys and pad: the row picked (its highlight shown), and flipping it.
    int selectedRow() const { return _selected; }
    void selectRow(int index);
    void activateSelectedRow();

    std::vector<SettingsRow> _rows;
    host::Ref<host::GameObject> _panel;
    host::Ref<DataSO> _dataSO;

protected:
    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

private:
    void applyRow(const SettingsRow& row, bool on);
    // The row's control showing the saved value, without telling its listeners.
    void showRow(const SettingsRow& row);
    void save();
    void readKeys();

    bool _open = false;
    int _languageAtOpen = 0;  // the chosen language's id when the panel opened, 0 for none
    float _timeScaleBeforeOpen = 1.0f;
    int _selected = 0;
    std::vector<std::pair<host::Ref<host::Selectable>, int>> _listeners;

    BOOST_DESCRIBE_CLASS(SettingsPanel, (), (open, close), (), (_rows, _panel, _dataSO))
};
