/*
 * Turns resource names into paths, reads files through that lookup, and writes them by way of a
 * temporary file and a rename. Reads go from getResourceData or getStringFromFile through
 * getFileData to fullPathForFilename, which tries the search paths in order and caches what it
 * finds. One mutex guards the paths, cache, generation, writable path and key; it is not
 * recursive, so code holding it must not call a method that locks. Successful writes and removals
 * empty the cache, because they can change which file a name finds.
 */
#include "engine/platform/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/XXTea.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace fs = std::filesystem;

namespace {

FileUtils* sInstance = nullptr;
std::mutex sInstanceMutex;

// Accepts whatever stat can reach, directories included; a dangling symbolic link counts as
// missing.
bool pathExists(const std::string& path) {
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0;
}

// The suffix must be given in lower case, since only s is folded: "A.PNG" ends with ".png".
bool endsWithNoCase(const std::string& s, const char* suffix) {
    size_t n = std::strlen(suffix);
    if (s.size() < n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(s[s.size() - n + i])) != suffix[i]) return false;
    return true;
}

// HOME wins over the password database; the result is empty when neither names a directory.
std::string homeDirectory() {
    const char* home = std::getenv("HOME");
    if (home && *home) return home;
    if (const passwd* pw = getpwuid(getuid()))
        if (pw->pw_dir && *pw->pw_dir) return pw->pw_dir;
    return std::string();
}

} // namespace

FileUtils* FileUtils::getInstance() {
    std::lock_guard<std::mutex> lock(sInstanceMutex);
    if (!sInstance) sInstance = new FileUtils();
    return sInstance;
}

// Pointers obtained from getInstance() earlier dangle after this.
void FileUtils::destroyInstance() {
    std::lock_guard<std::mutex> lock(sInstanceMutex);
    delete sInstance;
    sInstance = nullptr;
}

std::string FileUtils::normalizeDir(const std::string& path) {
    // "" means the current directory; appending "/" would turn it into the root.
    if (path.empty() || path.back() == '/') return path;
    return path + "/";
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    std::string dir = normalizeDir(path);
    std::lock_guard<std::mutex> lock(_mutex);
    auto it = std::find(_searchPaths.begin(), _searchPaths.end(), dir);
    if (it != _searchPaths.end()) {
        // Already listed and not asked to move: the order is unchanged, so the cache stays valid.
        if (!front) return;
        _searchPaths.erase(it);
    }
    if (front)
        _searchPaths.insert(_searchPaths.begin(), dir);
    else
        _searchPaths.push_back(dir);
    invalidateCache();
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    std::vector<std::string> dirs;
    for (auto& p : paths) {
        std::string dir = normalizeDir(p);
        // The first occurrence keeps its place: "a", "b/", "a/" become "a/", "b/".
        if (std::find(dirs.begin(), dirs.end(), dir) == dirs.end()) dirs.push_back(dir);
    }
    std::lock_guard<std::mutex> lock(_mutex);
    _searchPaths.swap(dirs);
    invalidateCache();
}

std::vector<std::string> FileUtils::getSearchPaths() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _searchPaths;
}

void FileUtils::clearSearchPaths() {
    std::lock_guard<std::mutex> lock(_mutex);
    _searchPaths.clear();
    invalidateCache();
}

void FileUtils::purgeCachedEntries() {
    std::lock_guard<std::mutex> lock(_mutex);
    invalidateCache();
}

// Raising the generation also stops a lookup already under way in another thread from storing a
// path it found under the old state.
void FileUtils::invalidateCache() {
    _fullPathCache.clear();
    ++_generation;
}

bool FileUtils::isAbsolutePath(const std::string& path) { return !path.empty() && path[0] == '/'; }

std::string FileUtils::fullPathForFilename(const std::string& name) {
    // Absolute names come back unchecked, so the result need not exist.
    if (name.empty() || isAbsolutePath(name)) return name;

    std::vector<std::string> dirs;
    uint64_t generation;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        auto it = _fullPathCache.find(name);
        if (it != _fullPathCache.end()) return it->second;
        dirs = _searchPaths;
        generation = _generation;
    }
    // With no search paths, one empty prefix makes the name relative to the current directory.
    if (dirs.empty()) dirs.emplace_back();

    // Runs on the copied list without the lock, so slow disk checks do not hold up other threads.
    for (auto& dir : dirs) {
        std::string candidate = dir + name;
        if (!pathExists(candidate)) continue;
        std::lock_guard<std::mutex> lock(_mutex);
        // Only remember the answer if the search paths did not change meanwhile.
        if (generation == _generation) _fullPathCache[name] = candidate;
        return candidate;
    }
    // Misses are not cached: the file may be written later.
    return name;
}

bool FileUtils::isFileExist(const std::string& name) {
    if (name.empty()) return false;
    return pathExists(fullPathForFilename(name));
}

bool FileUtils::isDirectoryExist(const std::string& path) {
    if (path.empty()) return false;
    struct stat st;
    return ::stat(fullPathForFilename(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// An empty regular file succeeds with out empty; on failure out is empty as well, so only the
// return value tells the two apart.
bool FileUtils::getFileData(const std::string& name, std::vector<uint8_t>& out) {
    out.clear();
    std::string path = fullPathForFilename(name);
    FILE* f = path.empty() ? nullptr : std::fopen(path.c_str(), "rb");
    bool ok = false;
    if (f) {
        struct stat st;
        // fopen can succeed on a directory, so the type is checked on the opened file.
        if (::fstat(fileno(f), &st) == 0 && S_ISREG(st.st_mode)) {
            // The size is only a hint; the loop reads to the end of the file even if it has grown.
            out.reserve(static_cast<size_t>(st.st_size));
            uint8_t buf[16384];
            size_t n;
            while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.insert(out.end(), buf, buf + n);
            // fread returns 0 both at the end and on an error.
            ok = !std::ferror(f);
        }
        std::fclose(f);
    }
    if (!ok) {
        out.clear();
        log("Get data from file(%s) failed!", path.c_str());
    }
    return ok;
}

// An empty vector here may mean an empty file or a failed read; the overload returning bool
// distinguishes them.
std::vector<uint8_t> FileUtils::getFileData(const std::string& name, const char* /*mode*/, size_t* size) {
    std::vector<uint8_t> out;
    getFileData(name, out);
    if (size) *size = out.size();
    return out;
}

std::string FileUtils::getStringFromFile(const std::string& name) {
    std::vector<uint8_t> data;
    if (!getFileData(name, data)) return std::string();
    return std::string(data.begin(), data.end());
}

// The path is used as given, without consulting the search paths.
bool FileUtils::writeToFile(const std::string& path, const void* data, size_t len) {
    if (path.empty()) {
        log("Write to file failed: empty path");
        return false;
    }
    fs::path target(path);
    if (target.has_parent_path() && !createDirectory(target.parent_path().string())) {
        log("Write to file(%s) failed: cannot create its directory", path.c_str());
        return false;
    }
    // Write beside the target and rename, so a crash never leaves half a file.
    static std::atomic<unsigned> sequence{0};
    // Process id and counter keep concurrent writers of one target apart, and staying in the same
    // directory keeps the rename within one file system.
    std::string tmp = path + ".tmp" + std::to_string(static_cast<long>(getpid())) + "-" + std::to_string(sequence++);
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) {
        log("Write to file(%s) failed: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    // With len 0 the data pointer is not used, so it may be null.
    bool ok = len == 0 || std::fwrite(data, 1, len, f) == len;
    // fclose stands first so that it runs even after a short write. It flushes buffered bytes, so
    // its failure also means the data was not written.
    ok = (std::fclose(f) == 0) && ok;
    if (ok && std::rename(tmp.c_str(), path.c_str()) != 0) ok = false;
    if (!ok) {
        log("Write to file(%s) failed: %s", path.c_str(), std::strerror(errno));
        std::remove(tmp.c_str());
        return false;
    }
    // The new file may now come before a match cached from a later search path.
    purgeCachedEntries();
    return true;
}

bool FileUtils::removeFile(const std::string& path) {
    bool ok = std::remove(path.c_str()) == 0;
    if (ok) purgeCachedEntries();
    return ok;
}

bool FileUtils::createDirectory(const std::string& path) {
    if (path.empty()) return false;
    std::error_code ec;
    fs::create_directories(path, ec);
    // create_directories returns false for a directory that already existed, so the outcome is
    // tested instead.
    return fs::is_directory(path, ec);
}

// Without an explicit setting the path is worked out anew on each call. XDG_DATA_HOME=/data gives
// /data/elf/.
std::string FileUtils::getWritablePath() {
    std::string dir;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        dir = _writablePath;
    }
    if (dir.empty()) {
        // Relative XDG values are to be ignored.
        const char* xdg = std::getenv("XDG_DATA_HOME");
        if (xdg && xdg[0] == '/') {
            dir = xdg;
        } else {
            std::string home = homeDirectory();
            dir = home.empty() ? std::string(".local/share") : home + "/.local/share";
        }
        dir = normalizeDir(dir) + "elf/";
    }
    if (!createDirectory(dir)) log("Cannot create the writable directory %s", dir.c_str());
    return dir;
}

// An empty dir brings back the default. A directory that cannot be created is still remembered,
// and getWritablePath() tries again to create it.
void FileUtils::setWritablePath(const std::string& dir) {
    std::string d = dir.empty() ? std::string() : normalizeDir(dir);
    if (!d.empty() && !createDirectory(d)) log("Cannot create the writable directory %s", d.c_str());
    std::lock_guard<std::mutex> lock(_mutex);
    _writablePath = d;
}

void FileUtils::setResourceKey(const std::string& key) {
    std::lock_guard<std::mutex> lock(_mutex);
    _resourceKey = key;
}

std::string FileUtils::getResourceKey() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _resourceKey;
}

// Judges by the extension alone; the contents are not looked at.
bool FileUtils::isEncryptedResourceName(const std::string& name) {
    static const char* const kExtensions[] = {".png", ".jpg", ".jpeg", ".ccz", ".pkm"};
    for (const char* ext : kExtensions)
        if (endsWithNoCase(name, ext)) return true;
    return false;
}

std::vector<uint8_t> FileUtils::getResourceData(const std::string& name) {
    std::vector<uint8_t> data;
    if (!getFileData(name, data)) return data;
    std::string key = getResourceKey();
    if (key.empty() || !isEncryptedResourceName(name)) return data;

    std::vector<uint8_t> plain;
    size_t plainLen = 0;
    if (!xxtea::decrypt(data.data(), data.size(), reinterpret_cast<const uint8_t*>(key.data()), key.size(), plain,
                        plainLen)) {
        log("Decrypt resource(%s) failed!", name.c_str());
        return std::vector<uint8_t>();
    }
    plain.resize(plainLen); // drop the terminating zero
    return plain;
}

} // namespace engine
