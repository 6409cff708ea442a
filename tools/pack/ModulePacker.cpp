/*
 * Turns script sources into packed bytes in memory and writes them to a parallel folder tree.
 * packFolder gathers and sorts the files, reads each one and hands it to packModule, which zips
 * through zipOne and then encrypts, as the options ask. Failures come back through the error
 * string, and packFolder stops at the first, leaving the files already written in place.
 */
#include "tools/pack/ModulePacker.h"
#include "engine/base/XXTea.h"
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <zip.h>

namespace fs = std::filesystem;

namespace elfpack {

namespace {

bool zipOne(const std::vector<uint8_t>& source, const std::string& entryName, std::vector<uint8_t>& out,
            std::string& error) {
    zip_error_t zerr;
    zip_error_init(&zerr);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &zerr);
    if (!buffer) {
        error = zip_error_strerror(&zerr);
        zip_error_fini(&zerr);
        return false;
    }
    // This takes a second reference, since the archive gives up its own in zip_close; the
    // zip_source_free at the end drops this one.
    zip_source_keep(buffer); // read the archive back after closing it
    zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &zerr);
    if (!archive) {
        error = zip_error_strerror(&zerr);
        zip_error_fini(&zerr);
        zip_source_free(buffer);
        return false;
    }
    zip_error_fini(&zerr);
    // The entry source copies nothing: `source` outlives zip_close below.
    zip_source_t* entry = zip_source_buffer(archive, source.data(), source.size(), 0);
    if (!entry || zip_file_add(archive, entryName.c_str(), entry, ZIP_FL_ENC_UTF_8) < 0) {
        error = zip_strerror(archive);
        // zip_file_add takes over the entry source only when it succeeds, so after a failure it is
        // still ours to free.
        if (entry) zip_source_free(entry);
        zip_discard(archive);
        zip_source_free(buffer);
        return false;
    }
    if (zip_close(archive) != 0) {
        error = zip_strerror(archive);
        // A failed zip_close leaves the archive open, so it still has to be discarded.
        zip_discard(archive);
        zip_source_free(buffer);
        return false;
    }
    bool ok = false;
    zip_stat_t st;
    if (zip_source_stat(buffer, &st) == 0 && zip_source_open(buffer) == 0) {
        out.resize(static_cast<size_t>(st.size));
        zip_int64_t n = out.empty() ? 0 : zip_source_read(buffer, out.data(), out.size());
        // A short read, or the -1 of a failed one, does not match the size and turns into an
        // error.
        ok = n == static_cast<zip_int64_t>(out.size());
        zip_source_close(buffer);
    }
    if (!ok) error = "cannot read the archive back";
    zip_source_free(buffer);
    return ok;
}

} // namespace

bool packModule(const std::vector<uint8_t>& source, const std::string& entryName, const PackOptions& options,
                std::vector<uint8_t>& out, std::string& error) {
    std::vector<uint8_t> bytes = source;
    if (options.zip) {
        std::vector<uint8_t> zipped;
        if (!zipOne(source, entryName, zipped, error)) return false;
        bytes.swap(zipped);
    }
    // Encryption comes after zipping because encrypted bytes hardly compress; a reader has to
    // decrypt first and unzip second.
    if (!options.key.empty()) {
        bytes = engine::xxtea::encrypt(bytes.data(), bytes.size(), reinterpret_cast<const uint8_t*>(options.key.data()),
                                       options.key.size());
        if (bytes.empty()) {
            error = "encryption failed";
            return false;
        }
    }
    // out changes only here, so a failed call leaves the caller's buffer as it was.
    out.swap(bytes);
    return true;
}

int packFolder(const std::string& sourceDir, const std::string& outputDir, const PackOptions& options,
               const std::function<void(const std::string&)>& progress, std::string& error) {
    std::error_code ec;
    if (!fs::is_directory(sourceDir, ec)) {
        error = "not a folder: " + sourceDir;
        return -1;
    }
    std::vector<fs::path> files;
    for (fs::recursive_directory_iterator it(sourceDir, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_regular_file() && it->path().extension() == ".lua") files.push_back(it->path());
    }
    // An iteration error also ends the loop, and this test tells it apart from reaching the end.
    if (ec) {
        error = "cannot read " + sourceDir + ": " + ec.message();
        return -1;
    }
    // Directory iteration has no fixed order; sorting makes the progress lines and the first
    // failure repeatable.
    std::sort(files.begin(), files.end());
    int done = 0;
    for (const fs::path& file : files) {
        // Serves as both zip entry name and output path, with forward slashes on each platform:
        // "src/ui/Main.lua" under "src" gives "ui/Main.lua".
        std::string relative = fs::relative(file, sourceDir).generic_string();
        std::ifstream in(file, std::ios::binary);
        std::vector<uint8_t> source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // A file that could not be opened has its fail bit set without the end-of-file bit, and is
        // caught here.
        if (!in.good() && !in.eof()) {
            error = "cannot read " + file.string();
            return -1;
        }
        std::vector<uint8_t> packed;
        if (!packModule(source, relative, options, packed, error)) {
            error = relative + ": " + error;
            return -1;
        }
        fs::path target = fs::path(outputDir) / relative;
        // ec is not looked at here: without the folder outFile fails to open, and the check after
        // the write reports it.
        fs::create_directories(target.parent_path(), ec);
        std::ofstream outFile(target, std::ios::binary | std::ios::trunc);
        outFile.write(reinterpret_cast<const char*>(packed.data()), static_cast<std::streamsize>(packed.size()));
        if (!outFile) {
            error = "cannot write " + target.string();
            return -1;
        }
        ++done;
        if (progress) {
            progress("[" + std::to_string(done) + "/" + std::to_string(files.size()) + "] " + relative + " (" +
                     std::to_string(source.size()) + " -> " + std::to_string(packed.size()) + " bytes)");
        }
    }
    return done;
}

} // namespace elfpack
