/*
 * Lays out text as one sprite per visible glyph of a bitmap font. The setters store a value and
 * call updateLabel, which redoes the whole layout: it measures the characters, splits them into
 * lines and then places the sprites, reusing those of the last layout. Layout runs in font pixels,
 * and results are divided by the director's content scale factor on their way to the nodes.
 */
#include "engine/scene/LabelBMFont.h"
#include "engine/base/Log.h"
#include "engine/renderer/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Utf8.h"
#include <algorithm>
#include <cstdio>

namespace engine {

LabelBMFont* LabelBMFont::create() {
    auto* l = new LabelBMFont();
    if (l->init()) return autoreleased(l);
    delete l;
    return nullptr;
}

LabelBMFont* LabelBMFont::create(const char* text, const char* fntFile, float width, TextHAlignment alignment,
                                 const Point& imageOffset) {
    auto* l = new LabelBMFont();
    if (l->initWithString(text, fntFile, width, alignment, imageOffset)) return autoreleased(l);
    delete l;
    return nullptr;
}

void LabelBMFont::purgeCachedData() { BMFontConfiguration::purgeCachedData(); }

LabelBMFont::LabelBMFont() = default;

LabelBMFont::~LabelBMFont() = default;

// Gives an empty label without a font; text set on it is kept and laid out once setFntFile
// succeeds.
bool LabelBMFont::init() { return initWithString(nullptr, nullptr); }

// A font that is named but cannot be loaded fails the whole call, while a null or empty name is
// accepted.
bool LabelBMFont::initWithString(const char* text, const char* fntFile, float width, TextHAlignment alignment,
                                 const Point& imageOffset) {
    if (!NodeRGBA::init()) return false;
    if (fntFile && *fntFile) {
        BMFontConfiguration* config = BMFontConfiguration::configurationForFile(fntFile);
        if (!config) return false;
        _configuration = config;
        _fntFile = fntFile;
    }
    // The fields are set directly instead of through their setters, so the layout runs once, in
    // setString at the end.
    _width = width;
    _alignment = alignment;
    _imageOffset = imageOffset;
    _cascadeColorEnabled = true;
    _cascadeOpacityEnabled = true;
    setAnchorPoint(Point(0.5f, 0.5f));
    setString(text ? text : "");
    return true;
}

std::string LabelBMFont::description() const {
    char buf[160];
    // Long texts are cut to fit the buffer; snprintf still ends them with a zero.
    std::snprintf(buf, sizeof buf, "<LabelBMFont | Tag = %d, Label = '%s'>", _tag, _string.c_str());
    return buf;
}

void LabelBMFont::setString(const char* text) {
    // Null keeps the current text; an empty string clears it.
    if (!text) return;
    _string = text;
    // One entry per code point, so layout and getCharacterSprite count characters instead of UTF-8
    // bytes.
    _chars = utf8::toUtf32(_string);
    updateLabel();
}

void LabelBMFont::setFntFile(const char* fntFile) {
    if (!fntFile || _fntFile == fntFile) return;
    BMFontConfiguration* config = BMFontConfiguration::configurationForFile(fntFile);
    // A font that cannot be loaded leaves the old font and layout in place.
    if (!config) return;
    _configuration = config;
    _fntFile = fntFile;
    updateLabel();
}

void LabelBMFont::setAlignment(TextHAlignment alignment) {
    if (_alignment == alignment) return;
    _alignment = alignment;
    updateLabel();
}

void LabelBMFont::setWidth(float width) {
    // The width is in points; zero or less turns wrapping off.
    if (_width == width) return;
    _width = width;
    updateLabel();
}

void LabelBMFont::setLineBreakWithoutSpace(bool breakWithoutSpace) {
    if (_lineBreakWithoutSpace == breakWithoutSpace) return;
    _lineBreakWithoutSpace = breakWithoutSpace;
    updateLabel();
}

// Null for characters without a sprite, such as newlines, spaces with an empty rectangle and those
// missing from the font. The next layout may give the same sprite to another character.
Sprite* LabelBMFont::getCharacterSprite(size_t index) const {
    return index < _spriteForChar.size() ? _spriteForChar[index] : nullptr;
}

void LabelBMFont::updateLabel() {
    _spriteForChar.assign(_chars.size(), nullptr);
    _lineCount = 0;
    BMFontConfiguration* config = _configuration.get();
    if (!config) {
        for (auto& s : _sprites) s->removeFromParentAndCleanup(true);
        _sprites.clear();
        setContentSize(Size());
        return;
    }
    const float csf = Director::getInstance()->getContentScaleFactor();
    // A width of 100 points at a scale factor of 2 wraps at 200 pixels.
    const float maxWidth = _width * csf; // pixels
    const size_t n = _chars.size();

    // Pen position before each character and its advance, kerning included.
    std::vector<float> advance(n, 0.0f);
    char32_t missing = 0;
    for (size_t i = 0; i < n; ++i) {
        char32_t c = _chars[i];
        if (c == '\n') continue;
        const BMFontConfiguration::Glyph* g = config->glyph(c);
        if (!g) {
            // Only the first missing character is logged, so a text in the wrong script costs one
            // line. Missing characters take no room.
            if (!missing) missing = c;
            continue;
        }
        advance[i] = float(g->xAdvance);
        // Kerning with the following character goes into this one's advance, so the code below can
        // simply add advances.
        if (i + 1 < n) advance[i] += float(config->kerning(c, _chars[i + 1]));
    }
    if (missing)
        log("LabelBMFont: %s has no character U+%04X", _fntFile.c_str(), unsigned(missing));

    // Lines as [begin, end) ranges of characters, spaces at soft breaks dropped.
    struct LineRange { size_t begin, end; float width; };
    std::vector<LineRange> lines;
    auto isSpace = [](char32_t c) { return c == ' ' || c == 0x3000; };
    // Trailing spaces do not count, so centred and right-aligned lines are placed by their visible
    // text.
    auto widthOf = [&](size_t b, size_t e) {
        while (e > b && isSpace(_chars[e - 1])) --e;
        float w = 0;
        for (size_t i = b; i < e; ++i) w += advance[i];
        return w;
    };
    size_t start = 0;
    // Each pass handles the text up to the next newline. An empty text makes no lines and so gets
    // no height.
    while (n > 0 && start <= n) {
        size_t para = start;
        while (para < n && _chars[para] != '\n') ++para;
        size_t s = start;
        if (maxWidth > 0) {
            float pen = 0;
            size_t lastSpace = SIZE_MAX;
            for (size_t i = s; i < para; ++i) {
                if (isSpace(_chars[i])) {
                    lastSpace = i;
                    pen += advance[i];
                    continue;
                }
                // With advances of 10 and a limit of 35, "ab cd" reaches 40 at "c" and breaks at
                // the space into "ab" and "cd". A line's first character is accepted however wide
                // it is, so every line makes progress. The 0.01 absorbs rounding in a text that
                // fits exactly.
                if (i > s && pen + advance[i] > maxWidth + 0.01f) {
                    size_t brk = SIZE_MAX;
                    if (_lineBreakWithoutSpace) brk = i;
                    else if (lastSpace != SIZE_MAX && lastSpace > s) brk = lastSpace;
                    if (brk != SIZE_MAX) {
                        lines.push_back({s, brk, widthOf(s, brk)});
                        s = brk;
                        while (s < para && isSpace(_chars[s])) ++s;
                        lastSpace = SIZE_MAX;
                        pen = 0;
                        // Goes back to the start of the new line, so the part of the word already
                        // passed is measured again. The addition below then counts this first
                        // character.
                        i = s;
                        if (i >= para) break;
                    }
                }
                pen += advance[i];
            }
        }
        // The second test keeps empty paragraphs: "a", two newlines and "b" make three lines.
        if (s < para || s == start) lines.push_back({s, para, widthOf(s, para)});
        if (para >= n) break;
        start = para + 1;
        // A text that ends in a newline gets a last, empty line.
        if (start == n) {
            lines.push_back({n, n, 0});
            break;
        }
    }

    float widest = 0;
    for (auto& l : lines) widest = std::max(widest, l.width);
    // A set width is the box even when all lines are shorter; otherwise the widest line decides.
    const float boxWidth = maxWidth > 0 ? maxWidth : widest;
    const float lineHeight = float(config->getLineHeight());
    const float totalHeight = lineHeight * float(lines.size());
    _lineCount = lines.size();

    size_t used = 0;
    for (size_t li = 0; li < lines.size(); ++li) {
        const LineRange& line = lines[li];
        float x = 0;
        // Rounded down so the line starts on a whole pixel: a box of 101 and a line of 50 give 25,
        // not 25.5.
        if (_alignment == TextHAlignment::CENTER) x = std::floor((boxWidth - line.width) / 2);
        else if (_alignment == TextHAlignment::RIGHT) x = boxWidth - line.width;
        // y points up, so the first line has the highest top: three lines of 40 have tops at 120,
        // 80 and 40.
        const float top = totalHeight - lineHeight * float(li);
        for (size_t i = line.begin; i < line.end; ++i) {
            const BMFontConfiguration::Glyph* g = config->glyph(_chars[i]);
            // A glyph with an empty rectangle, as a space may have, moves the pen without taking a
            // sprite.
            if (g && g->rect.size.width > 0 && g->rect.size.height > 0) {
                Texture2D* page = config->getPageTexture(size_t(g->page));
                Rect rect(g->rect.origin.x + _imageOffset.x, g->rect.origin.y + _imageOffset.y, g->rect.size.width,
                          g->rect.size.height);
                Rect rectPoints(rect.origin.x / csf, rect.origin.y / csf, rect.size.width / csf,
                                rect.size.height / csf);
                Sprite* sprite;
                // Sprites are reused in order of visible glyphs, so _sprites[k] is the child with
                // tag k whatever character it shows.
                if (used < _sprites.size()) {
                    sprite = _sprites[used].get();
                    sprite->setTexture(page);
                    sprite->setTextureRect(rectPoints);
                    // Code that got the sprite from getCharacterSprite may have hidden it for the
                    // earlier text.
                    sprite->setVisible(true);
                } else {
                    sprite = Sprite::createWithTexture(page, rectPoints);
                    _sprites.emplace_back(sprite);
                    addChild(sprite, 0, int(used));
                }
                ++used;
                // The position is the glyph's centre. With x 100, xOffset 2 and width 20, cx is
                // 112; with top 120, yOffset 5 and height 30, cy is 100. A scale factor of 2 then
                // gives the point (56, 50).
                float cx = x + float(g->xOffset) + rect.size.width / 2;
                float cy = top - float(g->yOffset) - rect.size.height / 2;
                sprite->setPosition(Point(cx / csf, cy / csf));
                // Passes the label's current colour and opacity on, since a sprite made just now
                // has not received them yet.
                sprite->updateDisplayedColor(_displayedColor);
                sprite->updateDisplayedOpacity(_displayedOpacity);
                _spriteForChar[i] = sprite;
            }
            x += advance[i];
        }
    }
    // Surplus sprites go from the end, so the tags of the rest still run from 0 without gaps.
    while (_sprites.size() > used) {
        _sprites.back()->removeFromParentAndCleanup(true);
        _sprites.pop_back();
    }
    setContentSize(Size(boxWidth / csf, totalHeight / csf));
}

} // namespace engine
