/*
 * Breaks a label's text into lines, picks its size and emits it as overlay text. rebuild must run
 * before draw: it stores the wrapped lines and the size in canvas units, and draw scales that size
 * to pixels, aligns the block and adds the outline and shadow. Wrapping splits paragraphs at
 * newlines, words at spaces and CJK words between characters, then fills each line greedily. Best
 * fit repeats this wrapping for one candidate size after another until one fits.
 */
#include "host/ui/UIText.h"

#include <vector>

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

namespace {

// Chinese and Japanese are written without spaces: a line may break between any two of their
// characters, except before closing punctuation and the long vowel mark.
bool isCjk(uint32_t cp) {
    return (cp >= 0x3040 && cp <= 0x30FF) || (cp >= 0x3400 && cp <= 0x4DBF) || (cp >= 0x4E00 && cp <= 0x9FFF) ||
           (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFF00 && cp <= 0xFFEF) || (cp >= 0x3000 && cp <= 0x303F);
}

bool mayNotStartALine(uint32_t cp) {
    static constexpr char32_t kClosing[] = U"、。，．：；！？）」』】〉》ー・ぁぃぅぇぉっゃゅょァィゥェォッャュョ";
    // The test of c skips the literal's terminating zero, so code point 0 is not matched.
    for (char32_t c : kClosing)
        if (c && c == cp) return true;
    return false;
}

void appendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

// A word between spaces, cut where a line may break inside it; every piece after the first is
// joined to the one before it without a space.
std::vector<std::string> breakablePieces(std::string_view word) {
    std::vector<uint32_t> cps;
    decodeUtf8(word, cps);
    // Starts with one empty piece, so an empty word (two spaces in a row) still yields a piece and
    // its space can be kept. "日本。" becomes "日" and "本。"; a Latin word stays whole.
    std::vector<std::string> pieces(1);
    for (std::size_t i = 0; i < cps.size(); ++i) {
        if (i > 0 && (isCjk(cps[i - 1]) || isCjk(cps[i])) && !mayNotStartALine(cps[i])) pieces.emplace_back();
        appendUtf8(pieces.back(), cps[i]);
    }
    return pieces;
}

}  // namespace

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
    // The bound is inclusive so that a text ending in a newline still gets its last, empty line.
    while (start <= _text.size()) {
        std::size_t end = _text.find('\n', start);
        std::string_view paragraph =
            std::string_view(_text).substr(start, end == std::string::npos ? std::string::npos : end - start);
        std::size_t at = 0;
        bool any = false;
        while (at <= paragraph.size()) {
            std::size_t space = paragraph.find(' ', at);
            std::string_view word = paragraph.substr(at, space == std::string::npos ? std::string::npos : space - at);
            std::vector<std::string> pieces = breakablePieces(word);
            for (std::size_t p = 0; p < pieces.size(); ++p) {
                if (!any) {
                    line = pieces[p];
                    any = true;
                    continue;
                }
                std::string candidate = line + (p == 0 ? " " : "") + pieces[p];
                if (font.measure(candidate, size) <= width + kFitSlack)
                    line = std::move(candidate);
                else {
                    // The space in the candidate is lost with the break: if ten characters fit,
                    // "one two three" becomes "one two" and "three".
                    flushLine();
                    line = pieces[p];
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
    // Holds just the inputs that change the lines or the size; colour, alignment, outline and
    // shadow are read afresh in draw. A new field that affects wrapping has to be added here, or
    // labels keep stale lines.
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
    // The smallest size is laid out first and stands if nothing larger fits. With a range of 10 to
    // 40 the loop tries 40 down to 11 and stops at the first fit, wrapping anew each time because
    // the breaks move with the size.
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
    // Relies on TextAnchor listing its values row by row, three to a row: LowerCenter is 7, so
    // column 1 and row 2.
    int column = int(_alignment) % 3, row = int(_alignment) / 3;

    OverlayText t;
    t.text = _shown;
    t.pixelSize = px;
    t.color = color;
    t.bold = _bold;
    t.align = column == 0 ? TextAlign::Left : column == 1 ? TextAlign::Centre : TextAlign::Right;
    t.position.x = column == 0 ? area.x : column == 1 ? area.x + area.w * 0.5f : area.x + area.w;
    // The position is the block's vertical centre, with y down: for area.y 100, height 60 and a
    // block of 20, the rows give 110, 130 and 150.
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
        // The offset is y up and overlay y runs down, hence the sign: (2, -2) at 1.5 pixels per
        // unit moves the shadow by (3, 3).
        s.position += Vec2{_shadowOffset.x, -_shadowOffset.y} * d.pixelsPerUnit;
        out.emplace_back(std::move(s));
    }
    out.emplace_back(std::move(t));
}

}  // namespace host
