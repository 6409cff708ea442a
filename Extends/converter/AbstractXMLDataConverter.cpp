/*
 * Gives XML converters a common build step and common attribute parsing. Building creates the
 * object through the subclass and then sets its properties, while the remaining hooks do nothing
 * unless overridden. The readers tell an optional observer which name is wanted, look it up, and
 * fall back to a default or leave the output as it was when the text is missing or unreadable.
 * Sizes, points, colours and point arrays all go through the string reader, so a missing attribute
 * reaches their parsers as an empty string.
 */
#include "Extends/converter/AbstractXMLDataConverter.h"
#include "engine/base/Log.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <tinyxml.h>

namespace elf {

AbstractXMLDataConverter::ReadObserver AbstractXMLDataConverter::sReadObserver = nullptr;

AbstractXMLDataConverter::AbstractXMLDataConverter(const char* label) : _label(label) {}

engine::Ref* AbstractXMLDataConverter::elementToData(TiXmlElement* element, engine::Ref* parentObject,
                                                     NodeSet* nodeSet) {
    engine::Ref* object = createData(element, parentObject, nodeSet);
    // Runs even when createData returned null, so an override has to expect a null object.
    setDataProperty(element, object, nodeSet);
    return object;
}

const char* AbstractXMLDataConverter::toLabel() { return _label; }

void AbstractXMLDataConverter::onChildCreated(TiXmlElement*, engine::Ref*, TiXmlElement*, engine::Ref*, NodeSet*) {}
void AbstractXMLDataConverter::onAllChildsCreated(TiXmlElement*, engine::Ref*, engine::Array*, NodeSet*) {}
void AbstractXMLDataConverter::traversAgain(TiXmlElement*, NodeSet*) {}
void AbstractXMLDataConverter::setDataProperty(TiXmlElement*, engine::Ref*, NodeSet*) {}

void AbstractXMLDataConverter::setReadObserver(ReadObserver observer) { sReadObserver = observer; }

// Readers call this before the lookup, so the observer also hears of attributes that turn out to
// be missing. A null element or name returns earlier and is not reported.
void AbstractXMLDataConverter::observe(const TiXmlElement* element, const char* name) {
    if (sReadObserver) sReadObserver(element, name);
}

const char* AbstractXMLDataConverter::readAttrString(const TiXmlElement* element, const char* name) {
    if (!element || !name) return "";
    observe(element, name);
    const char* value = element->Attribute(name);
    if (!value) {
        engine::log("no attr %s on read String!", name);
        return "";
    }
    return value;
}

float AbstractXMLDataConverter::readAttrFloat(const TiXmlElement* element, const char* name) {
    if (!element || !name) return 0;
    observe(element, name);
    // strtod reads what the parser's own query would ("%lf"), without a scanf per attribute.
    const char* text = element->Attribute(name);
    char* end = nullptr;
    double value = text ? std::strtod(text, &end) : 0;
    // An unmoved end means that no number was found, which is treated like a missing attribute.
    // Trailing text is ignored: "12px" gives 12.
    if (!text || end == text) {
        engine::log("no attr %s on read Float!", name);
        return 0;
    }
    return static_cast<float>(value);
}

int AbstractXMLDataConverter::readAttrInt(const TiXmlElement* element, const char* name) {
    if (!element || !name) return 0;
    observe(element, name);
    const char* text = element->Attribute(name);
    if (!text) {
        engine::log("no attr %s on read Int!", name);
        return 0;
    }
    // A leading whole number, as the parser's own query ("%d") reads it; out of
    // range it stops at the nearest int.
    char* end = nullptr;
    // Reading stops at the first character that is not a digit, so "12.9" gives 12.
    long value = std::strtol(text, &end, 10);
    if (end == text) {
        engine::log("Wrong Type %s on read Int!", name);
        return 0;
    }
    // Where long is 64 bits, "3000000000" fits in value and is cut to 2147483647 here; a plain
    // cast would not keep it near the limit. Where long is 32 bits, strtol has already stopped at
    // the limit.
    return static_cast<int>(std::max<long>(INT_MIN, std::min<long>(INT_MAX, value)));
}

bool AbstractXMLDataConverter::readAttrBoolean(const TiXmlElement* element, const char* name) {
    return std::strcmp(readAttrString(element, name), "true") == 0;
}

// Looks the attribute up directly instead of through readAttrString, so a missing optional
// attribute is not logged.
bool AbstractXMLDataConverter::readAttrBoolean(const TiXmlElement* element, const char* name, bool defaultValue) {
    if (!element || !name) return defaultValue;
    observe(element, name);
    const char* value = element->Attribute(name);
    return value && std::strcmp(value, "true") == 0 ? true : defaultValue;
}

namespace {

// Reads up to n numbers separated by commas, as "%f,%f,..." would: blanks may
// come before a number, not before a comma; the values before the first that
// does not read are set, the rest keep theirs.
void readNumberList(const char* text, float* const* out, int n) {
    const char* p = text;
    for (int i = 0; i < n; ++i) {
        if (i > 0) {
            if (*p != ',') return;
            ++p;
        }
        char* end = nullptr;
        float v = std::strtof(p, &end);
        // For "10," the first number is stored, then strtof finds nothing after the comma and the
        // second output keeps its old value.
        if (end == p) return;
        *out[i] = v;
        p = end;
    }
}

} // namespace

// The caller must set the size beforehand, since a missing attribute leaves both fields untouched.
void AbstractXMLDataConverter::readAttrSize(const TiXmlElement* element, const char* name, engine::Size& size) {
    float* out[] = {&size.width, &size.height};
    readNumberList(readAttrString(element, name), out, 2);
}

void AbstractXMLDataConverter::readAttrPoint(const TiXmlElement* element, const char* name, engine::Point& point) {
    float* out[] = {&point.x, &point.y};
    readNumberList(readAttrString(element, name), out, 2);
}

// Values are stored as read, without clamping, and "1,0.5" sets only the first two components.
void AbstractXMLDataConverter::readAttrColor(const TiXmlElement* element, const char* name, float rgba[4]) {
    float* out[] = {&rgba[0], &rgba[1], &rgba[2], &rgba[3]};
    readNumberList(readAttrString(element, name), out, 4);
}

void AbstractXMLDataConverter::readAttrPointArray(const TiXmlElement* element, const char* name,
                                                  std::vector<engine::Point>& points, float xFactor,
                                                  float yFactor) {
    parsePointArray(readAttrString(element, name), points, xFactor, yFactor);
}

void AbstractXMLDataConverter::parsePointArray(const char* text, std::vector<engine::Point>& points, float xFactor,
                                               float yFactor) {
    // Two characters cannot hold a point, so "" and "{}" add nothing.
    if (!text || std::strlen(text) <= 2) return;
    const char* p = text;
    while (*p) {
        float x = 0, y = 0;
        // Both numbers must read, and the first item that fails ends the list: "{1,2}{x}{3,4}"
        // adds only the first point. The closing brace is not checked, because sscanf already
        // returns 2 before reaching it.
        if (std::sscanf(p, "{%f,%f}", &x, &y) != 2) return;
        points.emplace_back(x * xFactor, y * yFactor);
        // An item that parsed is at least "{0,0", so two characters are there to skip.
        p += 2;
        // The skip has moved past this item's own brace, so the search finds the next one. In
        // "{1,2}{3,4}" it starts at ",2}" and lands on "{3,4}"; anything between items is passed
        // over.
        p = std::strchr(p, '{');
        if (!p) return;
    }
}

} // namespace elf
