#pragma once
#include "Extends/converter/IXMLDataConverter.h"
#include "engine/base/Geometry.h"

#include <vector>

namespace elf {

// Converter base with the attribute readers every converter uses. Readers take
// missing or malformed values as zero (logging the cases documents should not
// have), so a build never stops on a bad attribute.
class AbstractXMLDataConverter : public IXMLDataConverter {
public:
    explicit AbstractXMLDataConverter(const char* label);

    engine::Ref* elementToData(TiXmlElement* element, engine::Ref* parentObject, NodeSet* nodeSet) override;
    const char* toLabel() override;
    void onChildCreated(TiXmlElement* element, engine::Ref* object, TiXmlElement* childElement,
                        engine::Ref* childObject, NodeSet* nodeSet) override;
    void onAllChildsCreated(TiXmlElement* element, engine::Ref* object, engine::Array* childObjects,
                            NodeSet* nodeSet) override;
    void traversAgain(TiXmlElement* element, NodeSet* nodeSet) override;

    virtual void setDataProperty(TiXmlElement* element, engine::Ref* object, NodeSet* nodeSet);
    virtual engine::Ref* createData(TiXmlElement* element, engine::Ref* parentObject, NodeSet* nodeSet) = 0;

    // The attribute's text, "" when missing; valid while the element lives.
    static const char* readAttrString(const TiXmlElement* element, const char* name);
    static float readAttrFloat(const TiXmlElement* element, const char* name);
    static int readAttrInt(const TiXmlElement* element, const char* name);
    // True exactly for "true".
    static bool readAttrBoolean(const TiXmlElement* element, const char* name);
    // True for "true", otherwise the default, present or not.
    static bool readAttrBoolean(const TiXmlElement* element, const char* name, bool defaultValue);
    // "x,y"; components that do not parse keep the target's values.
    static void readAttrSize(const TiXmlElement* element, const char* name, engine::Size& size);
    static void readAttrPoint(const TiXmlElement* element, const char* name, engine::Point& point);
    // "r,g,b,a" as floats 0..1; components that do not parse keep rgba's values.
    static void readAttrColor(const TiXmlElement* element, const char* name, float rgba[4]);
    // "{x,y}{x,y}..." appended to points, each scaled by the factors.
    static void readAttrPointArray(const TiXmlElement* element, const char* name, std::vector<engine::Point>& points,
                                   float xFactor, float yFactor);
    static void parsePointArray(const char* text, std::vector<engine::Point>& points, float xFactor, float yFactor);

    // Sees every attribute name a reader is asked for (tests compare what a
    // converter reads with what the layout checker accepts). Main thread only.
    using ReadObserver = void (*)(const TiXmlElement* element, const char* name);
    static void setReadObserver(ReadObserver observer);

protected:
    const char* _label; // a literal of the converter class

private:
    static void observe(const TiXmlElement* element, const char* name);
    static ReadObserver sReadObserver;
};

} // namespace elf
