// The game menu, the HUD's one menu canvas: "Level " and the level number, and at the end of a
// level the success image with the next button or the failure image with the retry button. A
// small "progress is not being saved" notice shows while the database's saves fail. The
// buttons' clicks are bound to onNextAction / onRetryAction, which reload a level through the game
// manager (reached through GameMenuLink, which the application fills in); the reload's
// "LEVEL_LOADED" refreshes the menu. It listens only while enabled, so it registers first with the
// menu manager and becomes the initial, active presentation.
#pragma once

#include <boost/describe.hpp>

#include <string>

#include "core/Event.h"
#include "host/ui/UIButton.h"
#include "host/ui/UIImage.h"
#include "host/ui/UIText.h"
#include "ui/GameMenuLink.h"
#include "ui/UIBaseMenuCanvas.h"
#include "ui/UIMenuType.h"

class ResultPanel;
class LevelsCleared;

class UIGameMenuCanvas : public Vantor::UIBaseMenuCanvas<UIMenuType> {
public:
    UIGameMenuCanvas() = default;

    // Shows the number of the level being played, no result, and the save notice when the
    // database says progress is not being saved.
    void refresh();
    void hideImages();
    void showFailure();
    void showSuccess();
    void onNextAction();
    void onRetryAction();
    // Clicks the next or the retry button, whichever shows; false when neither does.
    bool pressResultButton();
    bool resultShown() const;
    // Stars of the last completed level (0 before one).
    int lastStars() const { return _lastStars; }

    void onLevelLoaded(host::Object* sender, Vantor::Event<host::Object*>& eventData);
    void onLevelCompleted(host::Object* sender, Vantor::Event<host::Object*>& eventData);
    void onLevelFailed(host::Object* sender, Vantor::Event<host::Object*>& eventData);

    void menuWillAppear() override {}
    void menuDidAppear() override {}
    void menuWillDisappear() override {}
    void menuDidDisappear() override {}

protected:
    void start() override { UIBaseMenuCanvas::start(); }
    void onEnable() override;
    void onDisable() override;

private:
    // Shows or hides a result part by its scene object.
    static void setShown(host::Component* part, bool shown);

    host::Ref<host::UIText> _levelText;
    host::Ref<host::UIImage> _levelFailure;
    host::Ref<host::UIImage> _levelSuccess;
    host::Ref<host::UIButton> _retryBtn;
    host::Ref<host::UIButton> _nextBtn;
    host::Ref<ResultPanel> _resultPanel;      // dim, entrance and stars of the result
    host::Ref<LevelsCleared> _levelsCleared;  // shown after the last level of the list
    host::Ref<host::UIText> _saveNotice;      // optional: shown while saves fail

    // The level being played, for its stars: when it began (game seconds), its key and par.
    double _levelStart = 0.0;
    std::string _levelKey;
    int _par = 0;
    int _lastStars = 0;

    BOOST_DESCRIBE_CLASS(UIGameMenuCanvas, (Vantor::UIBaseMenuCanvas<UIMenuType>),
                         (refresh, hideImages, showFailure, showSuccess, onNextAction, onRetryAction), (),
                         (_levelText, _levelFailure, _levelSuccess, _retryBtn, _nextBtn, _resultPanel, _levelsCleared,
                          _saveNotice))
};
