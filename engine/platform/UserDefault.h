#pragma once
#include <map>
#include <string>

namespace engine {

// Stored settings: a typed key-value store kept in the writable directory.
// Setters change memory only; flush() writes the whole store to a temporary
// file, syncs it and renames it over the old one, so a crash leaves either the
// previous or the new file, never a mix. A file that fails its checks is
// logged, set aside and treated as empty.
//
// A value read as another type than it was stored with is converted when that
// makes sense (numbers among themselves, "true"/"false" and numbers for bools,
// numeric text for numbers); otherwise the default comes back. A null key reads
// the default and is ignored by setters.
class UserDefault {
public:
    static UserDefault* getInstance();
    static UserDefault* sharedUserDefault() { return getInstance(); }
    // Flushes pending changes and drops the instance; the next getInstance()
    // reads the file again (from the writable directory current at that time).
    static void destroyInstance();
    static void purgeSharedUserDefault() { destroyInstance(); }
    // Where the store lives: <writable path>UserDefault.dat.
    static std::string getFilePath();

    bool getBoolForKey(const char* key, bool defaultValue = false) const;
    int getIntegerForKey(const char* key, int defaultValue = 0) const;
    float getFloatForKey(const char* key, float defaultValue = 0.0f) const;
    double getDoubleForKey(const char* key, double defaultValue = 0.0) const;
    std::string getStringForKey(const char* key, const std::string& defaultValue = "") const;

    void setBoolForKey(const char* key, bool value);
    void setIntegerForKey(const char* key, int value);
    void setFloatForKey(const char* key, float value);
    void setDoubleForKey(const char* key, double value);
    void setStringForKey(const char* key, const std::string& value);

    bool hasKey(const char* key) const;
    void deleteValueForKey(const char* key);

    // Writes pending changes; false (and a log line) when the file could not be
    // replaced, in which case the old file is untouched and the changes stay
    // pending for the next flush.
    bool flush();
    bool hasPendingChanges() const { return _dirty; }

    // The file format, exposed for tests and tools: bytes to entries and back.
    enum class Type : char { Bool = 'b', Integer = 'i', Float = 'f', Double = 'd', String = 's' };
    struct Entry {
        Type type;
        std::string text;
    };
    using Entries = std::map<std::string, Entry>;
    static std::string encode(const Entries& entries);
    // False when the bytes are not a complete, intact store.
    static bool decode(const std::string& bytes, Entries& out);

private:
    UserDefault();
    void load();
    void set(const char* key, Type type, std::string text);
    const Entry* find(const char* key) const;

    std::string _path;
    Entries _entries;
    bool _dirty = false;
};

} // namespace engine
