/*
 * Turns bracket-tag markup into styled runs and a list of links in one left-to-right pass. Text
 * gathers in a pending buffer under the current style, and a tag that changes the style first
 * flushes that buffer into a run. A stack holds the style to return to at each closing tag. Links
 * are stored once in their own list, and runs point at them by index. The first malformed tag ends
 * the pass with an error and empties both outputs, so a caller never gets half a result.
 */
#include "engine/text/RichMarkup.h"
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <map>

namespace engine {

namespace {

constexpr size_t kMaxDepth = 64;
constexpr float kMaxPointSize = 512;

struct Open {
    std::string tag;
    TextRunStyle style; // the style before the tag opened
};

// The whole string must be a number: strtol stops at the first character it can't use, so "12px"
// leaves end at 'p' and fails. errno is cleared first because strtol sets it on overflow but
// doesn't reset it on success. out is written only on success.
bool parseInt(const std::string& s, long& out) {
    if (s.empty()) return false;
    const char* p = s.c_str();
    char* end = nullptr;
    errno = 0;
    long v = std::strtol(p, &end, 10);
    if (*end != '\0' || errno == ERANGE) return false;
    out = v;
    return true;
}

bool parseFloat(const std::string& s, float& out) {
    if (s.empty()) return false;
    const char* p = s.c_str();
    char* end = nullptr;
    errno = 0;
    double v = std::strtod(p, &end);
    // v == v is false only for NaN, which would slip past range checks. "inf" does get through
    // here and is stopped by the size limit in parse.
    if (*end != '\0' || errno == ERANGE || !(v == v)) return false;
    out = float(v);
    return true;
}

// "name", "name=value" or "name key=value key=value".
bool splitTag(const std::string& body, std::string& name, std::string& value,
              std::map<std::string, std::string>& attributes) {
    size_t i = 0, n = body.size();
    while (i < n && body[i] != '=' && body[i] != ' ') name.push_back(body[i++]);
    if (name.empty()) return false;
    // The single-value form takes everything after '=' and allows no space, so it can't be mixed
    // with key=value pairs: "size=12 x=1" fails.
    if (i < n && body[i] == '=') {
        value = body.substr(i + 1);
        return !value.empty() && value.find(' ') == std::string::npos;
    }
    while (i < n) {
        while (i < n && body[i] == ' ') ++i;
        if (i >= n) break;
        std::string key, v;
        while (i < n && body[i] != '=' && body[i] != ' ') key.push_back(body[i++]);
        if (i >= n || body[i] != '=' || key.empty()) return false;
        ++i;
        while (i < n && body[i] != ' ') v.push_back(body[i++]);
        if (v.empty() || attributes.count(key)) return false;
        attributes[key] = v;
    }
    return true;
}

Color4F toColor(uint32_t argb) {
    return Color4F(float((argb >> 16) & 0xFF) / 255.0f, float((argb >> 8) & 0xFF) / 255.0f,
                   float(argb & 0xFF) / 255.0f, float((argb >> 24) & 0xFF) / 255.0f);
}

} // namespace

bool RichMarkup::parseColor(const std::string& text, uint32_t& argb) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
    uint32_t v = 0;
    for (size_t i = 1; i < text.size(); ++i) {
        char c = text[i];
        int d;
        if (c >= '0' && c <= '9') d = c - '0';
        else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
        else return false;
        // Each digit pushes the earlier ones up four bits, so "#FF8000" gives 0xFF8000, and the
        // missing alpha byte is then filled with FF.
        v = (v << 4) | uint32_t(d);
    }
    argb = text.size() == 7 ? (0xFF000000u | v) : v;
    return true;
}

bool RichMarkup::parse(const std::string& text, const TextRunStyle& base, float scale, std::vector<TextRun>& runs,
                       std::vector<RichLink>& links, std::string& error) {
    runs.clear();
    links.clear();
    if (!(scale > 0)) scale = 1;
    std::vector<Open> stack;
    TextRunStyle style = base;
    std::string pending;

    auto flush = [&] {
        if (pending.empty()) return;
        // Text with the same style as the last run joins it, so "a[b][/b]c" gives one run "ac".
        // Neighbouring links have different indexes and stay apart.
        if (!runs.empty() && runs.back().style.link == style.link && runs.back().style.fontSize == style.fontSize &&
            runs.back().style.color == style.color && runs.back().style.bold == style.bold &&
            runs.back().style.italic == style.italic && runs.back().style.underline == style.underline &&
            runs.back().style.fontName == style.fontName) {
            runs.back().text += pending;
        } else {
            runs.push_back(TextRun{pending, style});
        }
        pending.clear();
    };
    auto fail = [&](size_t at, const std::string& why) {
        error = "at " + std::to_string(at) + ": " + why;
        runs.clear();
        links.clear();
        return false;
    };

    size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        if (c != '[') {
            pending.push_back(c);
            ++i;
            continue;
        }
        // Tested before the tag search, so "[[b]" comes out as the text "[b]"; a ']' outside a tag
        // is plain text.
        if (i + 1 < text.size() && text[i + 1] == '[') {
            pending.push_back('[');
            i += 2;
            continue;
        }
        size_t close = text.find(']', i + 1);
        // A '[' before the next ']' means this tag was never closed, as in "[b [i]".
        size_t nextOpen = text.find('[', i + 1);
        if (close == std::string::npos || (nextOpen != std::string::npos && nextOpen < close))
            return fail(i, "unterminated tag");
        std::string body = text.substr(i + 1, close - i - 1);
        const size_t at = i;
        i = close + 1;

        if (!body.empty() && body[0] == '/') {
            std::string name = body.substr(1);
            for (auto& ch : name) ch = char(std::tolower(static_cast<unsigned char>(ch)));
            if (stack.empty()) return fail(at, "closing [/" + name + "] without an open tag");
            // Only the innermost open tag may close. Both names are in lower case by now, so [B]
            // and [/b] match.
            if (stack.back().tag != name)
                return fail(at, "[/" + name + "] closes [" + stack.back().tag + "]");
            // Flush before restoring, or the inner text would take on the outer style.
            flush();
            style = stack.back().style;
            stack.pop_back();
            continue;
        }

        std::string name, value;
        std::map<std::string, std::string> attributes;
        if (!splitTag(body, name, value, attributes)) return fail(at, "malformed tag [" + body + "]");
        for (auto& ch : name) ch = char(std::tolower(static_cast<unsigned char>(ch)));

        // br has no closing tag, so it joins the pending text without a stack entry or a depth
        // check.
        if (name == "br") {
            if (!value.empty() || !attributes.empty()) return fail(at, "[br] takes no value");
            pending.push_back('\n');
            continue;
        }
        if (stack.size() >= kMaxDepth) return fail(at, "tags nested too deeply");
        TextRunStyle next = style;
        if (name == "color") {
            uint32_t argb = 0;
            if (!parseColor(value, argb) || !attributes.empty()) return fail(at, "bad colour \"" + value + "\"");
            Color4F col = toColor(argb);
            if (value.size() == 7) col.a = style.color.a; // #RRGGBB keeps the current opacity
            next.color = col;
        } else if (name == "size") {
            float points = 0;
            if (!parseFloat(value, points) || !attributes.empty() || points <= 0 || points > kMaxPointSize)
                return fail(at, "bad size \"" + value + "\"");
            next.fontSize = points * scale;
        } else if (name == "b" || name == "i" || name == "u") {
            if (!value.empty() || !attributes.empty()) return fail(at, "[" + name + "] takes no value");
            if (name == "b") next.bold = true;
            else if (name == "i") next.italic = true;
            else next.underline = true;
        } else if (name == "link") {
            if (!value.empty()) return fail(at, "[link] takes attributes, not a value");
            // style carries the link index into nested tags, so this catches a link at any depth
            // inside another.
            if (style.link >= 0) return fail(at, "links cannot nest");
            RichLink link;
            long tag = 0;
            auto t = attributes.find("tag");
            // long may be wider than int, hence the explicit range test before the narrowing cast.
            if (t == attributes.end() || !parseInt(t->second, tag) || tag < INT32_MIN || tag > INT32_MAX)
                return fail(at, "[link] needs an integer tag");
            link.tag = int(tag);
            for (auto& kv : attributes) {
                if (kv.first == "tag") continue;
                uint32_t argb = 0;
                if ((kv.first != "normal" && kv.first != "selected") || !parseColor(kv.second, argb))
                    return fail(at, "bad link attribute \"" + kv.first + "\"");
                (kv.first == "normal" ? link.normalColor : link.selectedColor) = argb;
            }
            next.link = int(links.size());
            links.push_back(link);
        } else {
            return fail(at, "unknown tag [" + name + "]");
        }
        // The order matters: pending text belongs to the old style, and the stack must save that
        // style before next replaces it.
        flush();
        stack.push_back(Open{name, style});
        style = next;
    }
    if (!stack.empty()) return fail(text.size(), "[" + stack.back().tag + "] is not closed");
    flush();
    return true;
}

} // namespace engine
