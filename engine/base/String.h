/*
 * Wraps text, booleans and numbers in reference-counted objects, so that they can be held wherever
 * a Ref is expected. The create functions return objects already handed to the current autorelease
 * pool, while the public constructors leave the first reference with the caller. A holder that
 * knows only the Ref has to cast back to the concrete type to read the value.
 */
#pragma once
#include "engine/base/Ref.h"
#include <string>

namespace engine {

// Engine string object: a text held by reference, used in arrays, dictionaries and plists.
class String : public Ref {
public:
    static String* create(const std::string& s);
    static String* createWithFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
    static String* createWithData(const unsigned char* data, size_t len);

    // The pointer belongs to this object: it ends with the object or when _string is changed.
    const char* getCString() const { return _string.c_str(); }
    const std::string& str() const { return _string; }
    // Counts bytes, so a character that takes three bytes in UTF-8 adds 3.
    unsigned int length() const { return static_cast<unsigned int>(_string.size()); }
    int intValue() const;
    unsigned int uintValue() const;
    float floatValue() const;
    double doubleValue() const;
    // False for an empty text, "0" and "false"; true otherwise.
    bool boolValue() const;
    int compare(const char* other) const;
    bool isEqual(const Ref* other) const;

    explicit String(std::string s) : _string(std::move(s)) {}
    std::string _string;
};

// The value is fixed at construction, as in the number types below; a change means replacing the
// object. Two objects with equal values are still distinct pointers, so compare getValue().
class Bool : public Ref {
public:
    static Bool* create(bool v);
    bool getValue() const { return _value; }
    explicit Bool(bool v) : _value(v) {}
private:
    bool _value;
};

class Integer : public Ref {
public:
    static Integer* create(int v);
    int getValue() const { return _value; }
    explicit Integer(int v) : _value(v) {}
private:
    int _value;
};

class Float : public Ref {
public:
    static Float* create(float v);
    float getValue() const { return _value; }
    explicit Float(float v) : _value(v) {}
private:
    float _value;
};

class Double : public Ref {
public:
    static Double* create(double v);
    double getValue() const { return _value; }
    explicit Double(double v) : _value(v) {}
private:
    double _value;
};

} // namespace engine
