// UI text labels ("Text" in scene files): a UTF-8 text in the game's font, placed in its rect by
// alignment, wrapped at the rect's width, optionally sized to fit (best fit), with an outline and a
// drop shadow. Sizes are canvas units (the em size), scaled to pixels with the canvas.
#pragma once

#include <boost/describe.hpp>

#include <string>

#include "host/ui/Graphic.h"

namespace host {

class UIText final : public Graphic {
public:
    UIText() { _raycastTarget = false; }  // labels let the pointer through unless asked

    const std::string& text() const { return _text; }
    void setText(std::string text) { _text = std::move(text); }
    int fontSize() const { return _fontSize; }
    void setFontSize(int size) { _fontSize = size; }
    bool bold() const { return _bold; }
    void setBold(bool on) { _bold = on; }
    TextAnchor alignment() const { return _alignment; }
    void setAlignment(TextAnchor a) { _alignment = a; }
    // Best fit: the largest whole size in [minSize, maxSize] at which the (wrapped) text fits the
    // rect; minSize when none does.
    bool bestFit() const { return _bestFit; }
    void setBestFit(bool on) { _bestFit = on; }
    int minSize() const { return _minSize; }
    int maxSize() const { return _maxSize; }
    void setBestFitRange(int minSize, int maxSize) {
        _minSize = minSize;
        _maxSize = maxSize;
    }
    // Breaks lines between words to stay within the rect's width; off: only at '\n'.
    bool wrap() const { return _wrap; }
    void setWrap(bool on) { _wrap = on; }
    Color outlineColor() const { return _outlineColor; }
    float outlineWidth() const { return _outlineWidth; }  // canvas units, 0: none
    void setOutline(Color color, float width) {
        _outlineColor = color;
        _outlineWidth = width;
    }
    Color shadowColor() const { return _shadowColor; }
    Vec2 shadowOffset() const { return _shadowOffset; }  // canvas units, y up; zero: no shadow
    void setShadow(Color color, Vec2 offset) {
        _shadowColor = color;
        _shadowOffset = offset;
    }

    // The size the last layout drew at: the best-fit result, else fontSize.
    float usedFontSize() const { return _bestFit && _laidOut ? _usedSize : float(_fontSize); }
    // Width and height of the text at usedFontSize() in canvas units; the width without wrapping.
    float preferredWidth() const;
    float preferredHeight() const;
    // The text as drawn after the last layout: wrapped lines joined by '\n'.
    const std::string& shownText() const { return _shown; }

    void rebuild(Vec2 rectSize) override;
    void draw(const GraphicDraw& d, std::vector<OverlayItem>& out) const override;

private:
    std::string wrapped(float width, float size) const;

    std::string _text;
    int _fontSize = 40;
    bool _bold = false;
    TextAnchor _alignment = TextAnchor::MiddleCenter;
    bool _bestFit = false;
    int _minSize = 10;
    int _maxSize = 40;
    bool _wrap = true;
    Color _outlineColor = Color::black();
    float _outlineWidth = 0.0f;
    Color _shadowColor{0.0f, 0.0f, 0.0f, 0.3f};
    Vec2 _shadowOffset;

    // What the last rebuild was for, so an unchanged label is not measured again.
    struct Built {
        std::string text;
        Vec2 rect;
        int fontSize = 0, minSize = 0, maxSize = 0;
        bool bold = false, bestFit = false, wrap = false;
        bool operator==(const Built&) const = default;
    };
    Built _built;
    bool _laidOut = false;
    float _usedSize = 0.0f;
    std::string _shown;

    BOOST_DESCRIBE_CLASS(UIText, (Graphic), (), (),
                         (_text, _fontSize, _bold, _alignment, _bestFit, _minSize, _maxSize, _wrap, _outlineColor,
                          _outlineWidth, _shadowColor, _shadowOffset))
};

}  // namespace host
