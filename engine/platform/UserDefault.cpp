/*
 * Keeps typed settings as text in an in-memory map and mirrors them to one checksummed text file.
 * The first getInstance() call loads the file through decode(); from then on getters parse the
 * stored text at each read, and setters go through set(), which marks the store dirty only when
 * something changed. Changes reach the disk when flush() runs, either directly or from
 * destroyInstance(), and it turns the whole map into bytes with encode(). The anonymous helpers
 * hold the rules for escaping, number text and complete writes that both directions depend on.
 */
#include "engine/platform/UserDefault.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

namespace engine {

namespace {

UserDefault* sInstance = nullptr;

// decode() wants exactly these bytes at the start, newline included, so the first record begins
// right after them.
const char kHeader[] = "elf-settings 1\n";
const char kFileName[] = "UserDefault.dat";

// Tabs separate fields and newlines end records, so neither may appear raw inside a key or value.
// The backslash is escaped too; otherwise a literal backslash followed by t would read back as a
// tab.
void appendEscaped(std::string& out, const std::string& s) {
    for (char c : s) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default: out += c;
        }
    }
}

// Undoes appendEscaped() for the bytes in [begin, end). On failure out keeps whatever was decoded
// so far, so callers must drop it.
bool unescape(const std::string& in, size_t begin, size_t end, std::string& out) {
    out.clear();
    for (size_t i = begin; i < end; ++i) {
        char c = in[i];
        if (c != '\\') {
            out += c;
            continue;
        }
        // A backslash as the last byte of the range has no partner. Testing against end keeps the
        // step from swallowing the separator that follows.
        if (++i >= end) return false;
        switch (in[i]) {
        case '\\': out += '\\'; break;
        case 't': out += '\t'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        default: return false;
        }
    }
    return true;
}

bool validType(char c) {
    return c == 'b' || c == 'i' || c == 'f' || c == 'd' || c == 's';
}

// Succeeds only when the entire text is one number in range: "12" parses, while "12px" fails
// because parsing stops before the end, and " 12" fails because from_chars skips no white space.
// It ignores the locale, so the decimal separator is a point on every system.
template <class T>
bool parseWhole(const std::string& s, T& out) {
    if (s.empty()) return false;
    const char* b = s.data();
    const char* e = b + s.size();
    auto r = std::from_chars(b, e, out);
    return r.ec == std::errc() && r.ptr == e;
}

// Reads an entry as a number according to its stored type. A String holding "true" fails here,
// which is why getBoolForKey() tests the words first.
bool numericValue(const UserDefault::Entry& e, double& out) {
    using T = UserDefault::Type;
    switch (e.type) {
    case T::Bool: out = e.text == "true" ? 1.0 : 0.0; return true;
    case T::Integer: {
        long long v;
        if (!parseWhole(e.text, v)) return false;
        out = double(v);
        return true;
    }
    case T::Float:
    case T::Double:
    case T::String: return parseWhole(e.text, out);
    }
    return false;
}

// Without a precision argument to_chars writes the shortest text that reads back to the same
// value, so 0.1f is stored as "0.1" and survives a save unchanged.
template <class T>
std::string numberText(T v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// write() may accept only part of the data or be interrupted by a signal, so the loop continues
// from the bytes already taken until all are handed over.
bool writeAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += size_t(n);
    }
    return true;
}

// The rename is only durable once the directory entry itself is on disk.
void syncDirectoryOf(const std::string& path) {
    size_t slash = path.rfind('/');
    // "/a/b.dat" gives "/a", "/b.dat" gives "/" and a bare "b.dat" gives ".".
    std::string dir = slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Failing to open the directory is not reported, because the new file is already in place by
    // then.
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

UserDefault* UserDefault::getInstance() {
    if (!sInstance) {
        sInstance = new UserDefault();
        sInstance->load();
    }
    return sInstance;
}

// Pointers handed out by getInstance() are invalid after this call.
void UserDefault::destroyInstance() {
    if (!sInstance) return;
    if (sInstance->_dirty) sInstance->flush();
    delete sInstance;
    sInstance = nullptr;
}

std::string UserDefault::getFilePath() { return FileUtils::getInstance()->getWritablePath() + kFileName; }

UserDefault::UserDefault() : _path(getFilePath()) {}

// Entries are filled by decode() and not by set(), so a freshly loaded store has no pending
// changes.
void UserDefault::load() {
    // A temporary file left by an interrupted flush is never the store.
    std::remove((_path + ".tmp").c_str());

    FILE* f = std::fopen(_path.c_str(), "rb");
    if (!f) return; // first run
    std::string bytes;
    char buf[8192];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
    // fread returns 0 both at the end of the file and on an error; only ferror tells them apart,
    // and it must be asked before fclose.
    bool readOk = !std::ferror(f);
    std::fclose(f);

    if (readOk && decode(bytes, _entries)) return;
    // decode() can fail halfway through the records and leave some entries behind.
    _entries.clear();
    // Keep the damaged file for inspection instead of overwriting it at the next flush.
    std::string aside = _path + ".corrupt";
    std::rename(_path.c_str(), aside.c_str());
    log("UserDefault: the settings file %s is corrupt; starting with empty settings (old file kept as %s)",
        _path.c_str(), aside.c_str());
}

// One Integer entry "lives" of 3 becomes the header, the line i, tab, lives, tab, 3, and the
// trailer line end, tab, 1, tab, checksum. The map is sorted by key, so equal contents give equal
// bytes.
std::string UserDefault::encode(const Entries& entries) {
    std::string out = kHeader;
    for (auto& kv : entries) {
        out += char(kv.second.type);
        out += '\t';
        appendEscaped(out, kv.first);
        out += '\t';
        appendEscaped(out, kv.second.text);
        out += '\n';
    }
    // Taken before the trailer is appended, so it covers header and records; decode() computes it
    // over the same range.
    uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(out.data()), uInt(out.size()));
    char trailer[64];
    std::snprintf(trailer, sizeof trailer, "end\t%zu\t%08lx\n", entries.size(), static_cast<unsigned long>(crc));
    out += trailer;
    return out;
}

// Checks run from the outside in: header, final newline, trailer, checksum, then the records.
// After a false result out may be partly filled.
bool UserDefault::decode(const std::string& bytes, Entries& out) {
    out.clear();
    const size_t headerLen = sizeof kHeader - 1;
    if (bytes.compare(0, headerLen, kHeader) != 0) return false;
    if (bytes.empty() || bytes.back() != '\n') return false;
    // Starting at size - 2 steps over the final newline and finds the one before the trailer. The
    // header has matched already, so the subtraction cannot wrap.
    size_t trailerStart = bytes.rfind('\n', bytes.size() - 2);
    if (trailerStart == std::string::npos || trailerStart + 1 < headerLen) return false;
    ++trailerStart;

    unsigned long crc = 0;
    size_t count = 0;
    char tail;
    std::string trailer = bytes.substr(trailerStart);
    // The trailing %c has to catch the newline right after at most eight hex digits, so a longer
    // number is rejected.
    if (std::sscanf(trailer.c_str(), "end\t%zu\t%8lx%c", &count, &crc, &tail) != 3 || tail != '\n') return false;
    uLong actual = crc32(0L, reinterpret_cast<const Bytef*>(bytes.data()), uInt(trailerStart));
    if (actual != crc) return false;

    size_t pos = headerLen;
    while (pos < trailerStart) {
        size_t eol = bytes.find('\n', pos);
        if (eol == std::string::npos || eol > trailerStart) return false;
        if (eol - pos < 4 || !validType(bytes[pos]) || bytes[pos + 1] != '\t') return false;
        // Tabs inside keys are escaped, so the first raw tab after the type field is the
        // separator. One found beyond eol belongs to a later record.
        size_t sep = bytes.find('\t', pos + 2);
        if (sep == std::string::npos || sep > eol) return false;
        std::string key, value;
        if (!unescape(bytes, pos + 2, sep, key) || !unescape(bytes, sep + 1, eol, value)) return false;
        out[key] = Entry{Type(bytes[pos]), std::move(value)};
        pos = eol + 1;
    }
    // Repeated keys collapse into one map entry, so they show up here as a count that is too
    // small.
    if (out.size() != count) {
        out.clear();
        return false;
    }
    return true;
}

// With nothing pending this reports success without touching the disk.
bool UserDefault::flush() {
    if (!_dirty) return true;
    std::string data = encode(_entries);
    std::string tmp = _path + ".tmp";
    // The temporary file sits beside the real one, so the rename stays within one directory.
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    bool ok = fd >= 0;
    if (ok) {
        // The data must be on disk before the rename; otherwise a crash could leave the final name
        // pointing at incomplete contents.
        ok = writeAll(fd, data) && ::fsync(fd) == 0;
        // close() is evaluated first, so the descriptor is released even when writing failed, and
        // its own error also counts as a failed save.
        ok = (::close(fd) == 0) && ok;
    }
    if (ok) ok = std::rename(tmp.c_str(), _path.c_str()) == 0;
    if (!ok) {
        // Saved first because remove() and log() may change errno.
        int err = errno;
        if (fd >= 0) std::remove(tmp.c_str());
        log("UserDefault: cannot save the settings to %s: %s", _path.c_str(), std::strerror(err));
        return false;
    }
    syncDirectoryOf(_path);
    _dirty = false;
    return true;
}

// The pointer refers into the map and is good until that entry is erased or the map is cleared.
// The null test comes first because a std::string cannot be built from a null pointer.
const UserDefault::Entry* UserDefault::find(const char* key) const {
    if (!key) return nullptr;
    auto it = _entries.find(key);
    return it == _entries.end() ? nullptr : &it->second;
}

void UserDefault::set(const char* key, Type type, std::string text) {
    if (!key) {
        log("UserDefault: a setting needs a key");
        return;
    }
    auto it = _entries.find(key);
    // An identical value leaves the store clean and saves a rewrite. The type counts as well:
    // integer 1 and double 1 share the text "1" but are different entries.
    if (it != _entries.end() && it->second.type == type && it->second.text == text) return;
    _entries[key] = Entry{type, std::move(text)};
    _dirty = true;
}

bool UserDefault::hasKey(const char* key) const { return find(key) != nullptr; }

void UserDefault::deleteValueForKey(const char* key) {
    if (key && _entries.erase(key)) _dirty = true;
}

bool UserDefault::getBoolForKey(const char* key, bool defaultValue) const {
    const Entry* e = find(key);
    if (!e) return defaultValue;
    // The words are tried whatever the stored type is; after that "0" gives false, "2.5" gives
    // true and "yes" gives the default.
    if (e->text == "true") return true;
    if (e->text == "false") return false;
    double v;
    return numericValue(*e, v) ? v != 0.0 : defaultValue;
}

int UserDefault::getIntegerForKey(const char* key, int defaultValue) const {
    const Entry* e = find(key);
    if (!e) return defaultValue;
    long long i;
    // Parsing into a wider type makes an out-of-range value visible: 3000000000 yields the default
    // instead of a wrapped number.
    if (parseWhole(e->text, i)) return (i < INT_MIN || i > INT_MAX) ? defaultValue : int(i);
    double v;
    // Text such as "3.7" arrives here and is cut towards zero, giving 3. NaN and values outside
    // int are turned away because converting them is undefined.
    if (!numericValue(*e, v) || std::isnan(v) || v < double(INT_MIN) || v > double(INT_MAX)) return defaultValue;
    return int(v);
}

float UserDefault::getFloatForKey(const char* key, float defaultValue) const {
    const Entry* e = find(key);
    if (!e) return defaultValue;
    // Parsing straight to float returns the exact value stored, without rounding twice by way of
    // double.
    if (e->type == Type::Float) {
        float f;
        if (parseWhole(e->text, f)) return f;
    }
    double v;
    return numericValue(*e, v) ? float(v) : defaultValue;
}

double UserDefault::getDoubleForKey(const char* key, double defaultValue) const {
    const Entry* e = find(key);
    if (!e) return defaultValue;
    double v;
    return numericValue(*e, v) ? v : defaultValue;
}

std::string UserDefault::getStringForKey(const char* key, const std::string& defaultValue) const {
    // Entries of other types come back as their stored text, so integer 5 reads as "5".
    const Entry* e = find(key);
    return e ? e->text : defaultValue;
}

void UserDefault::setBoolForKey(const char* key, bool value) { set(key, Type::Bool, value ? "true" : "false"); }
void UserDefault::setIntegerForKey(const char* key, int value) { set(key, Type::Integer, numberText(value)); }
void UserDefault::setFloatForKey(const char* key, float value) { set(key, Type::Float, numberText(value)); }
void UserDefault::setDoubleForKey(const char* key, double value) { set(key, Type::Double, numberText(value)); }
void UserDefault::setStringForKey(const char* key, const std::string& value) { set(key, Type::String, value); }

} // namespace engine
