/*
 * Keeps named values in one dictionary that is created with the object. Numbers and truth values
 * are turned into text when they are stored, and the typed getters parse that text again, so a
 * value stored as one kind can be read as another. An object that is not a text can be fetched
 * only through getValueObj or the dictionary itself.
 */
#include "Common/CommonParamer.h"
#include "engine/base/Log.h"

namespace VESK {

namespace {
void invalidArgument() { engine::log("CommonParamer arg invaild!"); }
} // namespace

CommonParamer* CommonParamer::create() { return engine::autoreleased(new CommonParamer()); }

CommonParamer::CommonParamer() : _dict(engine::Dictionary::create()) {}

CommonParamer::~CommonParamer() = default;

void CommonParamer::addParamer(const char* key, const char* text) {
    if (!key || !text) return invalidArgument();
    _dict->setObject(engine::String::create(text), key);
}

void CommonParamer::addParamer(const char* key, int value) {
    if (!key) return invalidArgument();
    _dict->setObject(engine::String::createWithFormat("%d", value), key);
}

void CommonParamer::addParamer(const char* key, bool value) {
    if (!key) return invalidArgument();
    _dict->setObject(engine::String::create(value ? "true" : "false"), key);
}

void CommonParamer::addParamer(const char* key, double value) {
    if (!key) return invalidArgument();
    // "%f" keeps six decimals: 0.1234567 is stored as "0.123457", and 0.0000001 comes back as
    // zero.
    _dict->setObject(engine::String::createWithFormat("%f", value), key);
}

void CommonParamer::addParamer(const char* key, engine::Ref* object) {
    if (!key || !object) return invalidArgument();
    _dict->setObject(object, key);
}

// The text-based getters all pass through here, which is why they do not test the key themselves.
const engine::String* CommonParamer::text(const char* key) const {
    if (!key) return nullptr;
    return _dict->valueForKey(key);
}

int CommonParamer::getValueInt(const char* key) {
    const engine::String* s = text(key);
    return s ? s->intValue() : -1;
}

bool CommonParamer::getValueBool(const char* key) {
    const engine::String* s = text(key);
    return s ? s->boolValue() : false;
}

double CommonParamer::getValueDouble(const char* key) {
    const engine::String* s = text(key);
    // Absence reads as 0.0 here, not as -1 as in getValueInt, so it looks the same as a stored
    // zero.
    return s ? s->doubleValue() : 0.0;
}

engine::Ref* CommonParamer::getValueObj(const char* key) {
    if (!key) return nullptr;
    return _dict->objectForKey(key);
}

engine::String* CommonParamer::getValueString(const char* key) {
    return const_cast<engine::String*>(text(key));
}

engine::Array* CommonParamer::getAllKeys() { return _dict->allKeys(); }

} // namespace VESK
