// AutoPlayer: logs each level's result on every run, "Level N: completed" or "Level N: failed"
// (N: the level number shown; the first result of a level decides). Started with --autoplay it
// also plays the shipped solutions: each loaded level gets its solution (solutions/levelNN.txt for
// the template templates/levels/levelNN.json, an input script whose frame 1 is the level's first
// frame), the result line goes to stdout as well, and about a second later it presses the HUD's
// next or retry button the way a player does: a finger down and up at the button's place.
#pragma once

#include <boost/describe.hpp>

#include <string>
#include <string_view>

#include "core/Event.h"
#include "host/routines/Routine.h"
#include "host/scene/Behaviour.h"

namespace host {
class UIButton;
}

class AutoPlayer : public host::Behaviour {
public:
    void onLevelLoaded(host::Object* sender, Vantor::Event<host::Object*>& eventData);
    void onLevelCompleted(host::Object* sender, Vantor::Event<host::Object*>& eventData);
    void onLevelFailed(host::Object* sender, Vantor::Event<host::Object*>& eventData);

    // "solutions/<name>.txt" for a level template ".../<name>.json"; empty for a path without a
    // file name.
    static std::string solutionPathFor(std::string_view templatePath);
    // The active button whose click calls `method` (e.g. "onNextAction"), or null.
    host::UIButton* findButton(std::string_view method) const;

protected:
    void onEnable() override;
    void onDisable() override;

private:
    bool enabledByLaunch() const;
    // Logs "Level N: <result>"; when autoplaying, also prints it and presses the button of
    // `method` after `_pressDelay`.
    void report(const char* result, const char* method);
    host::Routine pressAfterDelay(std::string method);
    void stopPlaying();

    float _pressDelay = 1.0f;  // seconds of game time between a result and the button press
    int _touchId = 7;          // finger used for the presses; the solutions steer with others
    bool _waiting = false;     // the level's result is reported (and, autoplaying, a press scheduled)

    BOOST_DESCRIBE_CLASS(AutoPlayer, (), (), (), (_pressDelay, _touchId))
};
