/*
 * Connects the rows of the settings screen with the player data, the sound event and the haptics.
 * A toggle's change arrives through the listener added in awake and goes by applyRow to setSound
 * or setVibration, which write the data, save it and refresh the rows. Keys join that path by
 * flipping the toggle. open and close also hold the time scale, and compare the language to decide
 * whether the scene loads again.
 */
#include "ui/SettingsPanel.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "core/VantorConstants.h"
#include "core/VantorExtensions.h"
#include "haptics/GameHaptics.h"
#include "host/core/Log.h"
#include "host/core/Registration.h"
#include "host/input/Input.h"
#include "host/scene/World.h"
#include "host/ui/Graphic.h"  // complete for the registry's field description
#include "host/ui/UIToggle.h"
#include "localization/GameLanguages.h"
#include "localization/LanguageButton.h"
#include "persistence/BaseDatabase.h"

HOST_REGISTER_COMPONENT(SettingsPanel, "SettingsPanel", "SettingsPanel");

namespace {

bool anyDown(const host::Input& in, std::initializer_list<std::string_view> keys) {
    return std::any_of(keys.begin(), keys.end(), [&](std::string_view k) { return in.keyDown(k); });
}

// Null for a row without a control or with another kind of control; callers use this to skip such
// rows.
host::UIToggle* toggleOf(const SettingsRow& row) { return dynamic_cast<host::UIToggle*>(row.control.get()); }

LanguageButton* languageButtonOf(const SettingsRow& row) {
    host::Selectable* control = row.control.get();
    return control ? control->gameObject().getComponent<LanguageButton>() : nullptr;
}

int chosenLanguageId() {
    const GameLanguages::Language* chosen = GameLanguages::chosen();
    return chosen ? chosen->id : 0;
}

}  // namespace

void SettingsPanel::awake() {
    if (host::GameObject* panel = _panel.get()) panel->setActive(false);
    for (const SettingsRow& row : _rows) {
        host::UIToggle* toggle = toggleOf(row);
        if (!toggle) continue;
        // The listener keeps a copy of the name and looks the rows up when it is called, so it
        // does not depend on the address of a row in `_rows`.
        const std::string setting = row.setting;
        int id = toggle->onValueChanged().addListener([this, setting](bool on) {
            for (const SettingsRow& r : _rows)
                if (r.setting == setting) applyRow(r, on);
        });
        // The listener captures `this`, so onDestroy needs the control and the id to take it off
        // again.
        _listeners.emplace_back(toggle, id);
    }
}

void SettingsPanel::onDestroy() {
    for (auto& [control, id] : _listeners)
        if (auto* toggle = dynamic_cast<host::UIToggle*>(control.get())) toggle->onValueChanged().removeListener(id);
    _listeners.clear();
    // A panel destroyed while open never reaches close, and the world would stay paused.
    if (_open) world().time().timeScale = _timeScaleBeforeOpen;
}

void SettingsPanel::start() { applySavedSettings(); }

void SettingsPanel::applySavedSettings() {
    DataSO* data = _dataSO.get();
    if (!data) return;
    for (const SettingsRow& row : _rows) showRow(row);
    // The manager starts with sound on; the saved switch decides before anything plays.
    Vantor::VantorExtensions::dispatchEvent<bool>(
        *this, Vantor::Event<bool>(Vantor::VantorConstants::Events::SETTINGS_SOUND_STATE_CHANED, data->sound));
}

void SettingsPanel::showRow(const SettingsRow& row) {
    DataSO* data = _dataSO.get();
    host::UIToggle* toggle = toggleOf(row);
    // Without data the switch keeps the state it has in the scene.
    if (!data || !toggle) return;
    if (row.setting == kSound)
        toggle->setIsOnWithoutNotify(data->sound);
    else if (row.setting == kVibration)
        toggle->setIsOnWithoutNotify(!data->disableHaptic);
}

void SettingsPanel::applyRow(const SettingsRow& row, bool on) {
    if (row.setting == kSound)
        setSound(on);
    else if (row.setting == kVibration)
        setVibration(on);
    else
        host::Log::warning("[SettingsPanel::applyRow] Unknown setting '" + row.setting + "'.");
}

void SettingsPanel::setSound(bool on) {
    if (DataSO* data = _dataSO.get()) data->sound = on;
    save();
    Vantor::VantorExtensions::dispatchEvent<bool>(
        *this, Vantor::Event<bool>(Vantor::VantorConstants::Events::SETTINGS_SOUND_STATE_CHANED, on));
    // A direct call has not moved the switch yet, so the rows are brought in line here. showRow
    // does not notify; a notifying set could lead back through the listener into this method.
    for (const SettingsRow& row : _rows)
        if (row.setting == kSound) showRow(row);
}

void SettingsPanel::setVibration(bool on) {
    if (DataSO* data = _dataSO.get()) {
        // The data holds the opposite of the switch: on writes false. It is written before
        // applySwitch, which receives the data.
        data->disableHaptic = !on;
        GameHaptics::applySwitch(*data);
    }
    save();
    for (const SettingsRow& row : _rows)
        if (row.setting == kVibration) showRow(row);
}

void SettingsPanel::save() {
    if (Vantor::BaseDatabase* db = Vantor::BaseDatabase::instance()) db->saveGame();
}

void SettingsPanel::open() {
    // A second open would record the time scale 0 set by the first, and close would then restore a
    // paused game.
    if (_open) return;
    _open = true;
    host::Time& time = world().time();
    _timeScaleBeforeOpen = time.timeScale;
    time.timeScale = 0.0f;
    if (host::GameObject* panel = _panel.get()) panel->setActive(true);
    for (const SettingsRow& row : _rows) showRow(row);
    // Taken at opening so that close can tell whether the language changed in between.
    _languageAtOpen = chosenLanguageId();
    selectRow(0);
}

void SettingsPanel::close() {
    // Without this a second close would write an old time scale over the current one.
    if (!_open) return;
    _open = false;
    world().time().timeScale = _timeScaleBeforeOpen;
    if (host::GameObject* panel = _panel.get()) panel->setActive(false);
    // Labels translate themselves when they start, so a new language shows once the scene loads again.
    if (chosenLanguageId() != _languageAtOpen)
        if (host::Scene* scene = world().activeScene()) world().loadSceneDeferred(scene->name());
}

void SettingsPanel::selectRow(int index) {
    if (_rows.empty()) return;
    // The selection stops at the ends instead of wrapping: with three rows, index 3 becomes 2 and
    // -1 becomes 0.
    _selected = std::clamp(index, 0, int(_rows.size()) - 1);
    for (int i = 0; i < int(_rows.size()); ++i)
        if (host::GameObject* h = _rows[std::size_t(i)].highlight.get()) h->setActive(i == _selected);
}

void SettingsPanel::activateSelectedRow() {
    // Also covers an empty list, where `_selected` is still 0.
    if (_selected < 0 || _selected >= int(_rows.size())) return;
    const SettingsRow& row = _rows[std::size_t(_selected)];
    // Uses the notifying setter, unlike showRow: the listener from awake is what applies and saves
    // the change.
    if (host::UIToggle* toggle = toggleOf(row))
        toggle->setIsOn(!toggle->isOn());
    else if (LanguageButton* language = languageButtonOf(row))
        language->nextLanguage();
}

void SettingsPanel::update() { readKeys(); }

void SettingsPanel::readKeys() {
    const host::Input& in = host::Input::of(world());
    // This branch returns even after opening. Otherwise the same press of Tab would reach the
    // closing test below and shut the panel in the same frame.
    if (!_open) {
        if (anyDown(in, {"Tab", "Gamepad back"})) open();
        return;
    }
    if (anyDown(in, {"Escape", "Tab", "Gamepad b", "Gamepad back"})) {
        close();
        return;
    }
    if (anyDown(in, {"Up", "W"})) selectRow(_selected - 1);
    if (anyDown(in, {"Down", "S"})) selectRow(_selected + 1);
    if (anyDown(in, {"Return", "Space", "Gamepad a"})) activateSelectedRow();
}
