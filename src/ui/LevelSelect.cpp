/*
 * Builds a column of level cards each time the list opens and moves it by hand, without a layout
 * component. Drag, wheel and keys all go through scrollBy(), which clamps the offset, and then
 * place(), which positions the cards and hides those not wholly inside. A card's click runs
 * play(), which closes this list and the pause menu before it asks the level loop for the level.
 */
#include "ui/LevelSelect.h"

#include <algorithm>
#include <optional>
#include <string>

#include "host/core/Registration.h"
#include "host/input/Input.h"
#include "host/scene/World.h"
#include "host/ui/CanvasScaler.h"
#include "host/ui/UIImage.h"
#include "host/ui/UIText.h"
#include "localization/GameTexts.h"
#include "localization/Localization.h"
#include "ui/GameMenuLink.h"
#include "ui/PauseMenu.h"
#include "ui/PlayerProgress.h"

HOST_REGISTER_COMPONENT(LevelSelect, "LevelSelect", "LevelSelect");

namespace {
constexpr float kStarSize = 110.0f;

// Both anchors share one point, so the size delta is the real size and `at` runs from that point
// to the pivot.
host::RectTransform& box(host::GameObject& go, host::Vec2 anchor, host::Vec2 pivot, host::Vec2 at, host::Vec2 size) {
    host::RectTransform& rt = host::RectTransform::of(go);
    rt.setAnchors(anchor, anchor);
    rt.setPivot(pivot);
    rt.setSizeDelta(size);
    rt.setAnchoredPosition(at);
    return rt;
}
}  // namespace

void LevelSelect::start() {
    host::EventTrigger* area = _dragArea.get();
    // A second listener would scroll twice for each drag, hence the flag.
    if (!area || _listening) return;
    _listening = true;
    host::Ref<LevelSelect> self(this);
    area->addListener(host::EventTriggerType::Drag, [self](const host::PointerEventData& e) {
        if (!self) return;
        const host::CanvasScaler* scaler = self->getComponentInParent<host::CanvasScaler>();
        const float f = scaler ? scaler->scaleFactor() : 1.0f;
        // Turns the drag distance into canvas units: 30 at a scale factor of 1.5 moves the list by
        // 20. A factor of zero counts as 1.
        self->scrollBy(e.delta.y / (f > 0 ? f : 1.0f));
    });
}

void LevelSelect::open() {
    gameObject().setActive(true);
    build();
}

bool LevelSelect::isOpen() const { return gameObject().activeSelf(); }

void LevelSelect::close() {
    // Read before the object is switched off. PauseMenu::resume() also closes a list that isn't
    // open, and the menu must not be told then.
    const bool wasOpen = isOpen();
    gameObject().setActive(false);
    if (PauseMenu* pause = _pauseMenu.get(); pause && wasOpen) pause->levelSelectClosed();
}

void LevelSelect::play(int number) {
    // Closing first brings the pause menu back for a moment; resume() then hides it and restores
    // the time scale before the level is loaded.
    close();
    if (PauseMenu* pause = _pauseMenu.get()) pause->resume();
    if (const auto playLevel = GameMenuLink::get().playLevel) playLevel(number);
}

void LevelSelect::build() {
    // Old cards go before the checks below, so a missing viewport or an empty level list leaves no
    // stale cards.
    for (const host::Ref<host::UIButton>& card : _cards)
        if (card) world().destroyImmediate(&card->gameObject());
    _cards.clear();
    host::RectTransform* viewport = _viewport.get();
    const GameMenuLink& link = GameMenuLink::get();
    const std::optional<GameMenuLink::Levels> levels = link.levelsNow();
    if (!viewport || !levels || levels->count == 0) return;
    // A saved level of 12 with 8 templates gives 8 cards.
    const int reached = std::min(levels->saved, int(levels->count));
    const float width = viewport->rect().width;
    for (int n = 1; n <= reached; ++n) {
        const int stars =
            PlayerProgress::bestStars(link.levelKeyAt ? link.levelKeyAt(std::size_t(n - 1)) : std::string());
        _cards.emplace_back(makeCard(n, stars, width));
    }
    // The level being played comes into view.
    _scroll = 0.0f;
    // scrollBy() adds to the offset, hence the reset above. With the default sizes a card takes
    // 228 units, so level 5 asks for 4 x 228 = 912 before clamping.
    scrollBy((float(std::min(levels->played, reached)) - 1.0f) * (_cardHeight + _gap));
}

host::UIButton* LevelSelect::makeCard(int number, int stars, float width) {
    host::GameObject* card = world().createObject("Card " + std::to_string(number), &_viewport->transform());
    box(*card, {0.5f, 1.0f}, {0.5f, 1.0f}, {}, {width, _cardHeight});
    auto* face = card->addComponent<host::UIImage>();
    face->setSprite(_cardSprite.get());
    face->setType(host::ImageType::Sliced);
    auto* button = card->addComponent<host::UIButton>();
    host::Ref<LevelSelect> self(this);
    // The click goes through a checked reference and carries the level number, not the card's
    // index, which is one lower.
    button->onClick().addListener([self, number] {
        if (self) self->play(number);
    });

    host::GameObject* label = world().createObject("Label", &card->transform());
    box(*label, {0.0f, 0.5f}, {0.0f, 0.5f}, {60.0f, 0.0f}, {width * 0.5f, _cardHeight});
    auto* text = label->addComponent<host::UIText>();
    text->setText(Vantor::Localization::localizedFormat(GameTexts::kLevel, {std::to_string(number)}));
    text->setFontSize(72);
    // Some languages' word for a level is twice as long as English's; it shrinks rather than runs on.
    text->setBestFit(true);
    text->setBestFitRange(30, 72);
    text->setWrap(false);
    text->setBold(true);
    text->setAlignment(host::TextAnchor::MiddleLeft);
    text->setColor({0.27f, 0.22f, 0.40f, 1.0f});

    for (int i = 0; i < 3; ++i) {
        host::GameObject* star = world().createObject("Star " + std::to_string(i + 1), &card->transform());
        // Measured from the card's right edge, the star centres lie at -335, -225 and -115, which
        // leaves a margin of 60.
        box(*star, {1.0f, 0.5f}, {0.5f, 0.5f}, {-60.0f - kStarSize * 0.5f - float(2 - i) * kStarSize, 0.0f},
            {kStarSize, kStarSize});
        auto* image = star->addComponent<host::UIImage>();
        image->setSprite(i < stars ? _starOn.get() : _starOff.get());
        // Lets a press on a star reach the card behind it.
        image->setRaycastTarget(false);
    }
    return button;
}

void LevelSelect::scrollBy(float units) {
    // The last card has no gap after it: 8 cards span 8 x 228 - 28 = 1796 units, so a viewport
    // 1000 high allows a scroll of 0 to 796. A list shorter than the viewport stays at 0.
    const float span = float(_cards.size()) * (_cardHeight + _gap) - _gap;
    const float viewport = _viewport ? _viewport->rect().height : 0.0f;
    _scroll = std::clamp(_scroll + units, 0.0f, std::max(0.0f, span - viewport));
    place();
}

void LevelSelect::place() {
    const float viewport = _viewport ? _viewport->rect().height : 0.0f;
    for (std::size_t i = 0; i < _cards.size(); ++i) {
        host::UIButton* card = _cards[i].get();
        if (!card) continue;
        const float top = -float(i) * (_cardHeight + _gap) + _scroll;  // from the viewport's top, y up
        host::RectTransform::of(card->gameObject()).setAnchoredPosition({0.0f, top});
        // Half a unit of slack keeps rounding from hiding a card that just fits. At a scroll of
        // 600 the third card's top is at 144, so it is hidden, while the fourth's is at -84 and
        // shows.
        const bool inside = top <= 0.5f && top - _cardHeight >= -viewport - 0.5f;
        card->gameObject().setActive(inside);
    }
}

void LevelSelect::update() {
    const host::Input& in = host::Input::of(world());
    // The wheel's sign is turned round: a delta of -1 moves the list 160 units towards later
    // levels.
    if (in.scrollDelta().y != 0.0f) scrollBy(-in.scrollDelta().y * _wheelStep);
    if (in.keyDown("Down")) scrollBy(_wheelStep);
    if (in.keyDown("Up")) scrollBy(-_wheelStep);
}
