#include "Extends/converter/AbstractXMLDataConverter.h"
#include "engine/base/Log.h"

#include <cstdio>
#include <cstring>

#include <tinyxml.h>

namespace elf {

AbstractXMLDataConverter::ReadObserver AbstractXMLDataConverter::sReadObserver = nullptr;

AbstractXMLDataConverter::AbstractXMLDataConverter(const char* label) : _label(label) {}

engine::Ref* AbstractXMLDataConverter::elementToData(TiXmlElement* element, engine::Ref* parentObject,
                                                     NodeSet* nodeSet) {
    engine::Ref* object = createData(element, parentObject, nodeSet);
    setDataProperty(element, object, nodeSet);
    return object;
}

const char* AbstractXMLDataConverter::toLabel() { return _label; }

void AbstractXMLDataConverter::onChildCreated(TiXmlElement*, engine::Ref*, TiXmlElement*, engine::Ref*, NodeSet*) {}
void AbstractXMLDataConverter::onAllChildsCreated(TiXmlElement*, engine::Ref*, engine::Array*, NodeSet*) {}
void AbstractXMLDataConverter::traversAgain(TiXmlElement*, NodeSet*) {}
void AbstractXMLDataConverter::setDataProperty(TiXmlElement*, engine::Ref*, NodeSet*) {}

void AbstractXMLDataConverter::setReadObserver(ReadObserver observer) { sReadObserver = observer; }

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
    double value = 0;
    if (element->QueryDoubleAttribute(name, &value) != TIXML_SUCCESS) {
        engine::log("no attr %s on read Float!", name);
        return 0;
    }
    return static_cast<float>(value);
}

int AbstractXMLDataConverter::readAttrInt(const TiXmlElement* element, const char* name) {
    if (!element || !name) return 0;
    observe(element, name);
    int value = 0;
    switch (element->QueryIntAttribute(name, &value)) {
    case TIXML_SUCCESS: return value;
    case TIXML_WRONG_TYPE: engine::log("Wrong Type %s on read Int!", name); return 0;
    default: engine::log("no attr %s on read Int!", name); return 0;
    }
}

bool AbstractXMLDataConverter::readAttrBoolean(const TiXmlElement* element, const char* name) {
    return std::strcmp(readAttrString(element, name), "true") == 0;
}

bool AbstractXMLDataConverter::readAttrBoolean(const TiXmlElement* element, const char* name, bool defaultValue) {
    if (!element || !name) return defaultValue;
    observe(element, name);
    const char* value = element->Attribute(name);
    return value && std::strcmp(value, "true") == 0 ? true : defaultValue;
}

void AbstractXMLDataConverter::readAttrSize(const TiXmlElement* element, const char* name, engine::Size& size) {
    std::sscanf(readAttrString(element, name), "%f,%f", &size.width, &size.height);
}

void AbstractXMLDataConverter::readAttrPoint(const TiXmlElement* element, const char* name, engine::Point& point) {
    std::sscanf(readAttrString(element, name), "%f,%f", &point.x, &point.y);
}

void AbstractXMLDataConverter::readAttrColor(const TiXmlElement* element, const char* name, float rgba[4]) {
    std::sscanf(readAttrString(element, name), "%f,%f,%f,%f", &rgba[0], &rgba[1], &rgba[2], &rgba[3]);
}

void AbstractXMLDataConverter::readAttrPointArray(const TiXmlElement* element, const char* name,
                                                  std::vector<engine::Point>& points, float xFactor,
                                                  float yFactor) {
    parsePointArray(readAttrString(element, name), points, xFactor, yFactor);
}

void AbstractXMLDataConverter::parsePointArray(const char* text, std::vector<engine::Point>& points, float xFactor,
                                               float yFactor) {
    if (!text || std::strlen(text) <= 2) return;
    const char* p = text;
    while (*p) {
        float x = 0, y = 0;
        if (std::sscanf(p, "{%f,%f}", &x, &y) != 2) return;
        points.emplace_back(x * xFactor, y * yFactor);
        // An item that parsed is at least "{0,0", so two characters are there to skip.
        p += 2;
        p = std::strchr(p, '{');
        if (!p) return;
    }
}

} // namespace elf
