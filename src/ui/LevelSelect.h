// Level select, opened from the pause menu: the levels reached so far (up to the saved level, at
// most one card per template of the list) as a vertical list of cards with their best stars. A
// card plays its level again without lowering the saved level. The list scrolls by drag, mouse
// wheel and the Up / Down keys; cards that do not fit the viewport whole are hidden (the toolkit
// has no clipping). Sizes are canvas units.
#pragma once

#include <boost/describe.hpp>

#include <vector>

#include "host/scene/Behaviour.h"
#include "host/ui/EventTrigger.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Sprite.h"
#include "host/ui/Graphic.h"
#include "host/ui/UIButton.h"

class PauseMenu;

class LevelSelect : public host::Behaviour {
public:
    void open();
    void close();
    bool isOpen() const;
    // Plays the level of `number`, closing the menus.
    void play(int number);
    // Moves the list by `units` (positive: towards later levels), kept inside its range.
    void scrollBy(float units);
    float scroll() const { return _scroll; }
    // The cards' buttons, in level order, for keys and tests.
    const std::vector<host::Ref<host::UIButton>>& cards() const { return _cards; }

protected:
    void start() override;
    void update() override;

private:
    void build();
    void place();
    host::UIButton* makeCard(int number, int stars, float width);

    host::Ref<host::RectTransform> _viewport;
    host::Ref<host::EventTrigger> _dragArea;
    host::Ref<PauseMenu> _pauseMenu;
    host::Ref<host::Sprite> _cardSprite;
    host::Ref<host::Sprite> _starOn;
    host::Ref<host::Sprite> _starOff;
    float _cardHeight = 200.0f;
    float _gap = 28.0f;
    float _wheelStep = 160.0f;  // units per wheel notch or key press

    std::vector<host::Ref<host::UIButton>> _cards;
    float _scroll = 0.0f;  // units the list has moved up
    bool _listening = false;

    BOOST_DESCRIBE_CLASS(LevelSelect, (), (open, close), (),
                         (_viewport, _dragArea, _pauseMenu, _cardSprite, _starOn, _starOff, _cardHeight, _gap,
                          _wheelStep))
};
