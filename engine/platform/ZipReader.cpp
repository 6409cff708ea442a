/*
 * Wraps a libzip handle to list and extract entries from an archive opened by path or from a
 * copied block of bytes. Opening closes whatever was open before, and a non-null _archive is what
 * marks the reader as open. Both readEntry() and readFirstEntry() settle on an index and pass it
 * to readIndex(), which does the extraction and the checks. For archives in memory libzip reads
 * directly from _buffer, so that buffer has to outlive the handle.
 */
#include "engine/platform/ZipReader.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

#include <zip.h>

#include <algorithm>
#include <string>

namespace engine {

namespace {
// Zip directories are entries whose names end in '/'. A null or empty name counts as one too, so
// callers skip it and never build a string from null.
bool isDirectoryName(const char* name) {
    if (!name || !*name) return true;
    size_t n = std::char_traits<char>::length(name);
    return name[n - 1] == '/';
}
} // namespace

ZipReader::~ZipReader() { close(); }

// Moving the vector hands over its allocation, so the address libzip holds for a memory archive
// stays valid. The source's handle is cleared, or both destructors would discard the same archive.
ZipReader::ZipReader(ZipReader&& other) noexcept
    : _archive(other._archive), _buffer(std::move(other._buffer)), _label(std::move(other._label)) {
    other._archive = nullptr;
}

ZipReader& ZipReader::operator=(ZipReader&& other) noexcept {
    // Without this test, self-assignment would close the archive it is meant to keep.
    if (this != &other) {
        close();
        _archive = other._archive;
        _buffer = std::move(other._buffer);
        _label = std::move(other._label);
        other._archive = nullptr;
    }
    return *this;
}

void ZipReader::close() {
    // Discarding releases the handle without writing anything. It must come before the buffer is
    // freed, since a memory archive still refers to those bytes.
    if (_archive) zip_discard(_archive);
    _archive = nullptr;
    _buffer.clear();
    // clear() alone would keep the memory of a large archive allocated.
    _buffer.shrink_to_fit();
    _label.clear();
}

bool ZipReader::openFile(const std::string& path) {
    close();
    std::string full = FileUtils::getInstance()->fullPathForFilename(path);
    int code = 0;
    _archive = zip_open(full.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!_archive) {
        // zip_open reports a bare code, which has to be wrapped in a zip_error_t to get a message.
        zip_error_t err;
        zip_error_init_with_code(&err, code);
        log("Open zip file(%s) failed: %s", full.c_str(), zip_error_strerror(&err));
        zip_error_fini(&err);
        return false;
    }
    _label = full;
    return true;
}

bool ZipReader::openData(const uint8_t* data, size_t len) {
    close();
    if (!data || len == 0) {
        log("Open zip from memory failed: no data");
        return false;
    }
    _buffer.assign(data, data + len);
    zip_error_t err;
    zip_error_init(&err);
    // The 0 tells libzip not to free the bytes; _buffer owns them and must not change while the
    // archive is open.
    zip_source_t* src = zip_source_buffer_create(_buffer.data(), _buffer.size(), 0, &err);
    if (src) {
        // On success the archive takes over src and frees it when it is discarded.
        _archive = zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &err);
        if (!_archive) zip_source_free(src); // still ours when the open failed
    }
    if (!_archive) {
        // The message may live inside err, so it is logged before zip_error_fini.
        log("Open zip from memory (%zu bytes) failed: %s", len, zip_error_strerror(&err));
        zip_error_fini(&err);
        _buffer.clear();
        return false;
    }
    zip_error_fini(&err);
    _label = "(memory)";
    return true;
}

std::vector<std::string> ZipReader::entryNames() const {
    std::vector<std::string> names;
    if (!_archive) return names;
    zip_int64_t n = zip_get_num_entries(_archive, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        const char* name = zip_get_name(_archive, static_cast<zip_uint64_t>(i), 0);
        if (!isDirectoryName(name)) names.emplace_back(name);
    }
    return names;
}

// Quiet on failure, unlike readEntry(). A directory is found when asked for with its slash, even
// though entryNames() leaves it out.
bool ZipReader::hasEntry(const std::string& name) const {
    return _archive && !name.empty() && zip_name_locate(_archive, name.c_str(), 0) >= 0;
}

// The caller must have checked that an archive is open. On any failure out ends up empty.
bool ZipReader::readIndex(int64_t index, const char* name, std::vector<uint8_t>& out) const {
    out.clear();
    zip_stat_t st;
    zip_stat_init(&st);
    zip_file_t* file = nullptr;
    // If either the stat or the open fails, file stays null and one branch reports the archive's
    // last error.
    if (zip_stat_index(_archive, static_cast<zip_uint64_t>(index), 0, &st) == 0)
        file = zip_fopen_index(_archive, static_cast<zip_uint64_t>(index), 0);
    if (!file) {
        log("Read zip entry(%s) in %s failed: %s", name, _label.c_str(), zip_strerror(_archive));
        return false;
    }
    // The declared size only sizes the first allocation; a lying header cannot
    // make us reserve gigabytes up front.
    if (st.valid & ZIP_STAT_SIZE) out.reserve(static_cast<size_t>(std::min<zip_uint64_t>(st.size, 64u << 20)));
    uint8_t buf[16384];
    bool ok = true;
    for (;;) {
        // A negative result is an error and 0 is the end of the data; the loop reads on to that
        // end instead of stopping at the declared size.
        zip_int64_t n = zip_fread(file, buf, sizeof buf);
        if (n < 0) {
            // The message belongs to file, so it must be fetched before zip_fclose.
            log("Read zip entry(%s) in %s failed: %s", name, _label.c_str(), zip_file_strerror(file));
            ok = false;
            break;
        }
        if (n == 0) break;
        out.insert(out.end(), buf, buf + n);
    }
    zip_fclose(file);
    // Catches a stream that ended cleanly but produced more or fewer bytes than the archive
    // declares.
    if (ok && (st.valid & ZIP_STAT_SIZE) && out.size() != st.size) {
        log("Read zip entry(%s) in %s failed: size mismatch", name, _label.c_str());
        ok = false;
    }
    if (!ok) out.clear();
    return ok;
}

bool ZipReader::readEntry(const std::string& name, std::vector<uint8_t>& out) const {
    out.clear();
    if (!_archive) {
        log("Read zip entry(%s) failed: no archive open", name.c_str());
        return false;
    }
    zip_int64_t index = zip_name_locate(_archive, name.c_str(), 0);
    if (index < 0) {
        log("Zip entry(%s) not found in %s", name.c_str(), _label.c_str());
        return false;
    }
    return readIndex(index, name.c_str(), out);
}

bool ZipReader::readFirstEntry(std::vector<uint8_t>& out, std::string* name) const {
    out.clear();
    if (!_archive) {
        log("Read first zip entry failed: no archive open");
        return false;
    }
    zip_int64_t n = zip_get_num_entries(_archive, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        const char* entry = zip_get_name(_archive, static_cast<zip_uint64_t>(i), 0);
        if (isDirectoryName(entry)) continue;
        // Set before the data is read, so the caller learns the name even when extraction fails.
        if (name) *name = entry;
        return readIndex(i, entry, out);
    }
    log("Zip %s holds no file entry", _label.c_str());
    return false;
}

bool ZipReader::readFileEntry(const std::string& zipPath, const std::string& entryName, std::vector<uint8_t>& out) {
    out.clear();
    // The local reader closes the archive on return, so each call opens it anew; for several
    // entries, one kept reader avoids that.
    ZipReader reader;
    return reader.openFile(zipPath) && reader.readEntry(entryName, out);
}

} // namespace engine
