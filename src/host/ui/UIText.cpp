#include "host/ui/UIText.h"

#include "host/core/Registration.h"
#include "host/render/Font.h"

namespace host {

HOST_REGISTER_COMPONENT(UIText, "Text", "UIText");

namespace {
// Measuring is exact to a fraction of a pixel; a text exactly as wide as its rect still fits.
constexpr float kFitSlack = 0.01f;
}  // namespace

float UIText::preferredWidth() const { return Font::get(_bold).measure(_text, usedFontSize()); }

float UIText::preferredHeight() const {
    const std::string& shown = _laidOut ? _shown : _text;
    return Font::get(_bold).measureBlock(shown, usedFontSize()).y;
}

// Greedy: as many words on a line as fit; a word wider than the line stands alone.
std::string UIText::wrapped(float width, float size) const {
    if (!_wrap || width <= 0) return _text;
    const Font& font = Font::get(_bold);
    std::string out, line;
    auto flushLine = [&] {
        if (!out.empty()) out += '\n';
        out += line;
        line.clear();
    };
    std::size_t start = 0;
    while (start <= _text.size()) {
        std::size_t end = _text.find('\n', start);
        std::string_view paragraph =
            std::string_view(_text).substr(start, end == std::string::npos ? std::string::npos : end - start);
        std::size_t at = 0;
        bool any = false;
        while (at <= paragraph.size()) {
            std::size_t space = paragraph.find(' ', at);
            std::string_view word = paragraph.substr(at, space == std::string::npos ? std::string::npos : space - at);
            if (!any) {
                line.assign(word);
                any = true;
            } else {
                std::string candidate = line + " " + std::string(word);
                if (font.measure(candidate, size) <= width + kFitSlack) line = std::move(candidate);
                else {
                    flushLine();
                    line.assign(word);
                }
            }
            if (space == std::string::npos) break;
            at = space + 1;
        }
        flushLine();
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return out;
}

void UIText::rebuild(Vec2 rectSize) {
    Built now{_text, rectSize, _fontSize, _minSize, _maxSize, _bold, _bestFit, _wrap};
    if (_laidOut && now == _built) return;
    _built = now;
    _laidOut = true;
    if (!_bestFit) {
        _usedSize = float(_fontSize);
        _shown = wrapped(rectSize.x, _usedSize);
        return;
    }
    const Font& font = Font::get(_bold);
    int lo = std::min(_minSize, _maxSize), hi = std::max(_minSize, _maxSize);
    _usedSize = float(lo);
    _shown = wrapped(rectSize.x, _usedSize);
    for (int size = hi; size > lo; --size) {
        std::string lines = wrapped(rectSize.x, float(size));
        Vec2 block = font.measureBlock(lines, float(size));
        if (block.x <= rectSize.x + kFitSlack && block.y <= rectSize.y + kFitSlack) {
            _usedSize = float(size);
            _shown = std::move(lines);
            break;
        }
    }
}

void UIText::draw(const GraphicDraw& d, std::vector<OverlayItem>& out) const {
    Color color = drawnColor(d.alpha);
    if (_shown.empty() || color.a <= 0) return;
    Rect area = d.overlayRect(d.screen);
    float px = _usedSize * d.pixelsPerUnit;
    if (px <= 0) return;
    Vec2 block = Font::get(_bold).measureBlock(_shown, px);
    int column = int(_alignment) % 3, row = int(_alignment) / 3;

    OverlayText t;
    t.text = _shown;
    t.pixelSize = px;
    t.color = color;
    t.bold = _bold;
    t.align = column == 0 ? TextAlign::Left : column == 1 ? TextAlign::Centre : TextAlign::Right;
    t.position.x = column == 0 ? area.x : column == 1 ? area.x + area.w * 0.5f : area.x + area.w;
    t.position.y = row == 0   ? area.y + block.y * 0.5f
                   : row == 1 ? area.y + area.h * 0.5f
                              : area.y + area.h - block.y * 0.5f;
    if (_outlineWidth > 0) {
        t.outlineWidth = _outlineWidth * d.pixelsPerUnit;
        t.outlineColor = _outlineColor;
        t.outlineColor.a *= d.alpha * tint().a;
    }
    if (_shadowColor.a > 0 && !(_shadowOffset == Vec2{})) {
        OverlayText s = t;
        s.color = _shadowColor;
        s.color.a *= d.alpha * tint().a;
        s.outlineColor = s.color;
        s.position += Vec2{_shadowOffset.x, -_shadowOffset.y} * d.pixelsPerUnit;
        out.emplace_back(std::move(s));
    }
    out.emplace_back(std::move(t));
}

}  // namespace host
