#pragma once
#include "Common/VeskObject.h"
#include "engine/base/Dictionary.h"
#include "engine/base/RefPtr.h"

namespace VESK {

// A bag of named parameters: texts (numbers and truth values written as text)
// and objects, handed between controllers and to script handlers.
class CommonParamer : public VeskObject {
public:
    static CommonParamer* create();
    CommonParamer();
    ~CommonParamer() override;

    // A null key (and for texts and objects a null value) stores nothing and logs.
    void addParamer(const char* key, const char* text);
    void addParamer(const char* key, int value);
    void addParamer(const char* key, bool value);
    void addParamer(const char* key, double value);
    void addParamer(const char* key, engine::Ref* object);

    // The stored text read as a number or truth value ("", "0" and "false" are
    // false). A null or missing key, or a value that is not a text, gives
    // -1 / false / 0.0.
    int getValueInt(const char* key);
    bool getValueBool(const char* key);
    double getValueDouble(const char* key);
    // The stored value itself, or null.
    engine::Ref* getValueObj(const char* key);
    // The stored text, or null when the value is missing or not a text.
    engine::String* getValueString(const char* key);
    // The keys in the order they were first stored (autoreleased).
    engine::Array* getAllKeys();

    engine::Dictionary* getDictionary() const { return _dict.get(); }

private:
    const engine::String* text(const char* key) const;
    engine::RefPtr<engine::Dictionary> _dict;
};

} // namespace VESK
