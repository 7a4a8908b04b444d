// The result of a level over the game: a dim over the whole screen and the panel with the
// success or failure image, the earned stars and the next or retry button. It comes in with a
// short fade and pop, and keeps the panel inside the room the HUD leaves on any screen shape
// (9:21 to 21:9): below the top band of the level label and the egg counter, inside the safe
// area, shrunk when that room is smaller than the panel. Sizes are canvas units.
#pragma once

#include <boost/describe.hpp>

#include "host/math/Math.h"
#include "host/scene/Behaviour.h"
#include "host/tween/Tween.h"
#include "host/ui/CanvasGroup.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Sprite.h"
#include "host/ui/UIImage.h"

class ResultPanel : public host::Behaviour {
public:
    struct Fit {
        float scale = 1.0f;
        float centreY = 0.0f;  // from the centre of the area, y up
    };
    // The panel of `content` size placed in `area` (the safe area's size): under the top band of
    // `topReserve`, `margin` from the other edges, never scaled up.
    static Fit fit(host::Vec2 area, host::Vec2 content, float topReserve, float margin);

    // Shows the result: `stars` 1 to 3 for a completed level (the others grey), 0 for a failure.
    void show(int stars);
    void hide();
    bool shown() const;
    int stars() const { return _shownStars; }
    // Lays the panel out for the current screen (done every frame after the updates).
    void layout();

protected:
    void lateUpdate() override { layout(); }

private:
    host::Ref<host::RectTransform> _panel;
    host::Ref<host::CanvasGroup> _group;
    host::Ref<host::UIImage> _star1;
    host::Ref<host::UIImage> _star2;
    host::Ref<host::UIImage> _star3;
    host::Ref<host::Sprite> _starOn;
    host::Ref<host::Sprite> _starOff;
    host::Vec2 _contentSize{760.0f, 780.0f};
    float _topReserve = 420.0f;  // the level label and the egg counter
    float _margin = 40.0f;
    float _tweenTime = 0.3f;  // seconds of real time

    float _appear = 1.0f;  // 0 -> 1 while the panel comes in
    int _shownStars = -1;  // -1: hidden

    BOOST_DESCRIBE_CLASS(ResultPanel, (), (), (),
                         (_panel, _group, _star1, _star2, _star3, _starOn, _starOff, _contentSize, _topReserve, _margin,
                          _tweenTime))
};
