#pragma once
#include <vector>

namespace elf {

class IXMLDataConverter;

// How the layout checker reads an attribute's value.
enum class AttrKind { Text, Float, Int, Boolean, Point, Size, Color, PointList, Words };

struct AttrSpec {
    const char* name;
    AttrKind kind;
    bool (*isWord)(const char* word) = nullptr; // for AttrKind::Words
};

// One element name of layout documents. make is null until the element's
// class exists: the factory leaves such a name unregistered, so building the
// element logs the unregistered-name message and skips it.
struct ConverterEntry {
    const char* name;
    IXMLDataConverter* (*make)();
    bool nodeElement;                 // reads the common node attributes
    std::vector<AttrSpec> attributes; // what its converter reads besides those
};

// The element names in registration order, and what each converter reads. A
// class that gains its converter fills in make and attributes here.
class ConverterRegistry {
public:
    static const std::vector<ConverterEntry>& entries();
    static const ConverterEntry* find(const char* name);
    // Read by BasicNodeConverter for every node element, in this order.
    static const std::vector<AttrSpec>& commonNodeAttributes();
    // Read by the factory itself on every element.
    static const std::vector<AttrSpec>& factoryAttributes();
};

} // namespace elf
