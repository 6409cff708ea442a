/*
 * Turns styled text runs into placed glyphs, underline bars and link boxes for a block of lines.
 * layout runs the stages in a fixed order: itemize cuts each run into stretches one font can draw
 * and shapes them into units, breakLines groups unit indexes into lines, and place gives the
 * glyphs their positions. A unit is the smallest piece a line can hold, so a glyph cluster is
 * never split. The stages share _units and _shaped and refer to entries by index, since both
 * vectors grow while shaping and again when ellipsis dots are added.
 */
#include "engine/text/TextLayout.h"
#include "engine/text/FontCache.h"
#include "engine/text/Utf8.h"
#include <hb-ft.h>
#include <algorithm>
#include <cmath>

namespace engine {

namespace {

bool isSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000; }

bool isCJK(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

// Characters a line may not start with.
bool isClosing(char32_t c) {
    static const char32_t kClosing[] = U",.!?:;)]}%"
                                       U"\u3001\u3002\uFF0C\uFF0E\uFF1A\uFF1B\uFF01\uFF1F\uFF09\uFF3D\uFF5D"
                                       U"\u300D\u300F\u3011\u3015\u3009\u300B\u3017\u3019\u301B\u201D\u2019"
                                       U"\u2026\u2025\u30FB\u30FC\u3005\u309D\u309E\u30FD\u30FE"
                                       U"\u3041\u3043\u3045\u3047\u3049\u3063\u3083\u3085\u3087\u308E"
                                       U"\u30A1\u30A3\u30A5\u30A7\u30A9\u30C3\u30E3\u30E5\u30E7\u30EE\u30F5\u30F6";
    return std::char_traits<char32_t>::find(kClosing, std::char_traits<char32_t>::length(kClosing), c) != nullptr;
}

// Characters a line may not end with.
bool isOpening(char32_t c) {
    static const char32_t kOpening[] = U"([{\uFF08\uFF3B\uFF5B\u300C\u300E\u3010\u3014\u3008\u300A\u3016\u3018\u301A\u201C\u2018";
    return std::char_traits<char32_t>::find(kOpening, std::char_traits<char32_t>::length(kOpening), c) != nullptr;
}

// Spaces are tested first, which makes a break fall after a whole stretch of spaces and never
// inside it. Then the punctuation rules outrank the CJK rule: between an ideograph and U+3002
// there is no break, though both lie in the CJK ranges.
bool canBreakBetween(char32_t before, char32_t after) {
    if (isSpace(after)) return false;
    if (isSpace(before)) return true;
    if (isClosing(after) || isOpening(before)) return false;
    return isCJK(before) || isCJK(after);
}

// Extra advance for synthetic bold, 1 pixel at size 12 and 2 at size 48. The renderer thickens
// outlines by the same formula, so change both together or the spacing will no longer suit the
// letters.
float boldStrength(float size) { return std::max(1.0f, size / 24.0f); }

// Slack for rounding in summed float advances; without it a line that exactly fits could wrap.
constexpr float kEpsilon = 0.01f;

} // namespace

void TextLayout::reset() {
    _units.clear();
    _shaped.clear();
    _breakBefore.clear();
    _lines.clear();
    _runTexts.clear();
    _glyphs.clear();
    _underlines.clear();
    _links.clear();
    _width = _height = 0;
}

void TextLayout::shapeSegment(const std::vector<TextRun>& runs, int run, const std::string& text, size_t begin,
                              size_t end, FontFace* face) {
    const TextRunStyle& style = runs[size_t(run)].style;
    face->setPixelSize(style.fontSize);
    hb_buffer_t* buf = hb_buffer_create();
    // Fixing the direction before the guess leaves only script and language to be guessed and
    // keeps clusters rising, which the end calculation below relies on.
    hb_buffer_set_direction(buf, HB_DIRECTION_LTR);
    // The whole text is passed with a range, so the shaper sees the neighbouring characters as
    // context and cluster values are byte offsets into the whole text.
    hb_buffer_add_utf8(buf, text.data(), int(text.size()), unsigned(begin), int(end - begin));
    hb_buffer_guess_segment_properties(buf);
    hb_shape(face->hbFont(), buf, nullptr, 0);
    unsigned int count = 0;
    hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &count);
    hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf, &count);
    const float extra = style.bold ? boldStrength(style.fontSize) : 0.0f;

    unsigned int i = 0;
    while (i < count) {
        unsigned int cluster = info[i].cluster;
        Unit u;
        u.run = run;
        u.face = face;
        u.begin = cluster;
        u.glyphBegin = _shaped.size();
        // Glyphs of one cluster, such as a base letter and its accent, go into one unit and stay
        // together on a line.
        while (i < count && info[i].cluster == cluster) {
            ShapedGlyph g;
            g.id = info[i].codepoint;
            g.xOffset = float(pos[i].x_offset) / 64.0f;
            g.yOffset = float(pos[i].y_offset) / 64.0f;
            g.xAdvance = float(pos[i].x_advance) / 64.0f;
            // Marks with no advance stay at zero, or a bold accented letter would be widened
            // twice.
            if (g.xAdvance > 0) g.xAdvance += extra;
            u.advance += g.xAdvance;
            _shaped.push_back(g);
            ++i;
        }
        u.glyphEnd = _shaped.size();
        u.end = i < count ? info[i].cluster : end;
        if (u.end <= u.begin) u.end = end; // clusters only grow left to right
        size_t p = u.begin;
        u.first = utf8::next(text, p);
        u.last = u.first;
        while (p < u.end) u.last = utf8::next(text, p);
        u.space = isSpace(u.first) && u.first == u.last;
        _units.push_back(u);
    }
    hb_buffer_destroy(buf);
}

void TextLayout::itemize(const std::vector<TextRun>& runs) {
    FontCache* cache = FontCache::getInstance();
    for (size_t r = 0; r < runs.size(); ++r) {
        // Tabs and other control characters take the room of a space; fonts tend
        // to draw them as boxes.
        std::string text = runs[r].text;
        // Each byte is replaced by one byte, so offsets still fit. Bytes of multi-byte UTF-8
        // characters are 0x80 or above and are left alone.
        for (auto& c : text)
            if (static_cast<unsigned char>(c) < 0x20 && c != '\n' && c != '\r') c = ' ';
        // Pushed before the test below can skip the run, so that _runTexts has the same indexes as
        // runs.
        _runTexts.push_back(text);
        const std::string& t = _runTexts.back();
        FontFace* primary = cache->faceForName(runs[r].style.fontName);
        if (!primary || runs[r].style.fontSize <= 0) continue;

        size_t pos = 0, segStart = 0;
        FontFace* segFace = nullptr;
        while (pos < t.size()) {
            size_t at = pos;
            char32_t cp = utf8::next(t, pos);
            // A newline ends the stretch and becomes a unit of its own, which no line lists among
            // its units. "\r\n" is one newline, but only within a run. The unit carries the
            // primary face so that an empty line has a height.
            if (cp == '\n' || cp == '\r') {
                if (segFace) shapeSegment(runs, int(r), t, segStart, at, segFace);
                segFace = nullptr;
                if (cp == '\r' && pos < t.size() && t[pos] == '\n') ++pos;
                Unit nl;
                nl.run = int(r);
                nl.begin = at;
                nl.end = pos;
                nl.face = primary;
                nl.newline = true;
                nl.glyphBegin = nl.glyphEnd = _shaped.size();
                _units.push_back(nl);
                continue;
            }
            FontFace* face = cache->faceForCodepoint(primary, cp);
            // A stretch lasts as long as the same face serves each character. If no face is
            // returned, segFace becomes null and the character is left out.
            if (face != segFace) {
                if (segFace) shapeSegment(runs, int(r), t, segStart, at, segFace);
                segFace = face;
                segStart = at;
            }
        }
        if (segFace) shapeSegment(runs, int(r), t, segStart, t.size(), segFace);
    }
    // Neighbours are compared across run borders too, so a word that changes style halfway isn't
    // torn there.
    _breakBefore.assign(_units.size(), false);
    for (size_t k = 1; k < _units.size(); ++k) {
        if (_units[k].newline || _units[k - 1].newline) continue;
        _breakBefore[k] = canBreakBetween(_units[k - 1].last, _units[k].first);
    }
}

float TextLayout::lineWidth(const Line& line) const {
    float w = 0;
    for (size_t u : line.units) w += _units[u].advance;
    return w;
}

// Appends a "..." unit in the style of likeUnit and returns its index. A result equal to
// _units.size() means failure, which the caller tests.
size_t TextLayout::shapeEllipsis(const std::vector<TextRun>& runs, size_t likeUnit) {
    const Unit& like = _units[likeUnit];
    static const std::string kDots = "...";
    FontFace* face = FontCache::getInstance()->faceForCodepoint(
        FontCache::getInstance()->faceForName(runs[size_t(like.run)].style.fontName), '.');
    size_t first = _units.size();
    if (!face) return first;
    // Read like only before this call: shapeSegment appends to _units and may move the storage it
    // refers to.
    shapeSegment(runs, like.run, kDots, 0, kDots.size(), face);
    if (_units.size() == first) return first;
    // Merge the dots into one unit so the line keeps or drops them together.
    Unit u = _units[first];
    for (size_t k = first + 1; k < _units.size(); ++k) {
        u.advance += _units[k].advance;
        u.glyphEnd = _units[k].glyphEnd;
    }
    u.ellipsis = true;
    u.space = false;
    _units.resize(first);
    _units.push_back(u);
    return first;
}

void TextLayout::breakLines(const std::vector<TextRun>& runs, LineMode mode, float maxWidth) {
    const bool wrap = mode == LineMode::Wrap && maxWidth > 0;
    const size_t n = _units.size();
    if (n == 0) return;
    size_t a = 0;
    while (true) {
        size_t b = a;
        while (b < n && !_units[b].newline) ++b;
        // Units [a, b) form one paragraph; b is its newline (or the end).
        size_t styleUnit = a < b ? a : (b < n ? b : n - 1);
        // Adds units [from, to) as a line without trailing spaces. The style unit is chosen before
        // trimming, so a line of spaces alone keeps its height.
        auto emit = [&](size_t from, size_t to) {
            Line line;
            line.styleUnit = from < to ? from : styleUnit;
            while (to > from && _units[to - 1].space) --to;
            for (size_t k = from; k < to; ++k) line.units.push_back(k);
            line.width = lineWidth(line);
            _lines.push_back(std::move(line));
        };
        if (!wrap) {
            emit(a, b);
        } else {
            size_t s = a;
            bool first = true;
            while (first || s < b) {
                first = false;
                float pen = 0;
                size_t e = s, lastBreak = s;
                while (e < b) {
                    if (e > s && _breakBefore[e]) lastBreak = e;
                    // Spaces may hang over the edge, and a line's first unit is accepted at any
                    // width so that each pass moves forward. With units of 10 and a width of 50,
                    // "aaa bbb" overflows at the second b; the last break was before the first b,
                    // so the lines are "aaa" and "bbb".
                    if (!_units[e].space && e > s && pen + _units[e].advance > maxWidth + kEpsilon) break;
                    pen += _units[e].advance;
                    ++e;
                }
                if (e == b) {
                    emit(s, b);
                    break;
                }
                // With no break in the line, the word is split at the unit that overflowed.
                size_t brk = lastBreak > s ? lastBreak : e;
                emit(s, brk);
                s = brk;
                while (s < b && _units[s].space) ++s;
                if (s == b) break;
            }
        }
        if (b >= n) break;
        a = b + 1;
        if (a == n) {
            // A text ending in a newline ends with an empty line.
            Line line;
            line.styleUnit = b;
            _lines.push_back(std::move(line));
            break;
        }
    }

    // Units are dropped from the end until the dots fit: eight units of 10 and dots of 12 in a
    // width of 50 leave three units and a line of 42. If the dots alone are too wide, the line
    // ends up empty.
    if (mode == LineMode::Ellipsis && maxWidth > 0) {
        for (auto& line : _lines) {
            if (line.width <= maxWidth + kEpsilon) continue;
            size_t like = line.units.empty() ? line.styleUnit : line.units.back();
            size_t dots = shapeEllipsis(runs, like);
            if (dots >= _units.size()) continue;
            float dotsWidth = _units[dots].advance;
            while (!line.units.empty() && lineWidth(line) + dotsWidth > maxWidth + kEpsilon) line.units.pop_back();
            while (!line.units.empty() && _units[line.units.back()].space) line.units.pop_back();
            if (dotsWidth <= maxWidth + kEpsilon) line.units.push_back(dots);
            line.width = lineWidth(line);
        }
    }
}

void TextLayout::place(const std::vector<TextRun>& runs, TextHAlignment align, float alignWidth) {
    for (auto& line : _lines) _width = std::max(_width, line.width);
    const float boxWidth = alignWidth > 0 ? alignWidth : _width;
    float y = 0;
    for (auto& line : _lines) {
        float ascent = 0, descent = 0, height = 0;
        auto measureUnit = [&](const Unit& u) {
            const TextRunStyle& st = runs[size_t(u.run)].style;
            // Units of different sizes may share a face, so the size is set again before its
            // metrics are read.
            if (!u.face || !u.face->setPixelSize(st.fontSize)) return;
            ascent = std::max(ascent, u.face->ascender());
            descent = std::max(descent, u.face->descender());
            height = std::max(height, u.face->lineHeight());
        };
        if (line.units.empty()) {
            if (line.styleUnit < _units.size()) measureUnit(_units[line.styleUnit]);
        } else {
            for (size_t k : line.units) measureUnit(_units[k]);
        }
        height = std::max(height, ascent + descent);
        const float baseline = y + ascent;

        float x = 0;
        if (align == TextHAlignment::CENTER) x = (boxWidth - line.width) / 2;
        else if (align == TextHAlignment::RIGHT) x = boxWidth - line.width;
        // Lines start on whole pixels. A line wider than the box starts left of it: 80 in 50,
        // centred, gives -15.
        x = std::floor(x + 0.5f);

        for (size_t k : line.units) {
            const Unit& u = _units[k];
            const TextRunStyle& st = runs[size_t(u.run)].style;
            const float start = x;
            for (size_t g = u.glyphBegin; g < u.glyphEnd; ++g) {
                const ShapedGlyph& sg = _shaped[g];
                PlacedGlyph pg;
                pg.face = u.face;
                pg.glyph = sg.id;
                pg.size = st.fontSize;
                pg.x = x + sg.xOffset;
                pg.y = baseline - sg.yOffset;
                pg.bold = st.bold;
                pg.italic = st.italic;
                pg.color = st.color;
                if (!(u.space && !st.underline)) _glyphs.push_back(pg);
                x += sg.xAdvance;
            }
            if (st.underline && u.face) {
                u.face->setPixelSize(st.fontSize);
                float top = baseline + u.face->underlinePosition() - u.face->underlineThickness() / 2;
                Rect r(start, top, x - start, u.face->underlineThickness());
                bool extended = false;
                // Joins bars that touch and share colour and height. The front() test keeps a bar
                // from continuing one of the line above.
                if (!_underlines.empty() && k > 0 && line.units.front() != k) {
                    TextDecoration& last = _underlines.back();
                    if (last.color == st.color && std::fabs(last.rect.origin.x + last.rect.size.width - start) < kEpsilon &&
                        std::fabs(last.rect.origin.y - top) < kEpsilon) {
                        last.rect.size.width = x - last.rect.origin.x;
                        extended = true;
                    }
                }
                if (!extended) _underlines.push_back({r, st.color});
            }
            if (st.link >= 0) {
                bool extended = false;
                // Adjacent units of a link share one box per line, so a link wrapped over two
                // lines gets two. The box has the full line height, even around small text.
                if (!_links.empty() && line.units.front() != k) {
                    LinkBox& last = _links.back();
                    if (last.link == st.link && std::fabs(last.rect.origin.y - y) < kEpsilon &&
                        std::fabs(last.rect.origin.x + last.rect.size.width - start) < kEpsilon) {
                        last.rect.size.width = x - last.rect.origin.x;
                        extended = true;
                    }
                }
                if (!extended) _links.push_back({st.link, Rect(start, y, x - start, height)});
            }
        }
        y += height;
    }
    _height = y;
}

void TextLayout::layout(const std::vector<TextRun>& runs, LineMode mode, float maxWidth, TextHAlignment align,
                        float alignWidth) {
    reset();
    itemize(runs);
    breakLines(runs, mode, maxWidth);
    place(runs, align, alignWidth);
}

std::vector<std::string> TextLayout::lineTexts() const {
    std::vector<std::string> out;
    for (auto& line : _lines) {
        std::string s;
        for (size_t k : line.units) {
            const Unit& u = _units[k];
            // The dots' byte range belongs to "..." and not to the run's text, so it can't be used
            // for substr here.
            if (u.ellipsis) s += "...";
            else s += _runTexts[size_t(u.run)].substr(u.begin, u.end - u.begin);
        }
        out.push_back(s);
    }
    return out;
}

// Trailing spaces are trimmed as in any line, so "a " measures the same as "a"; with newlines the
// widest line counts.
float TextLayout::measure(const std::string& text, const TextRunStyle& style) {
    TextLayout layout;
    layout.layout({TextRun{text, style}}, LineMode::Unlimited, 0, TextHAlignment::LEFT, 0);
    return layout.width();
}

} // namespace engine
