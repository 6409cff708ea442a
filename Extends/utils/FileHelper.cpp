/*
 * Keeps the writable folder as a static string, passes search paths to the engine's file utilities
 * and can send standard output to a log file in that folder. The folder must be set before
 * setRedirect, which builds the log path from it.
 */
#include "Extends/utils/FileHelper.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include <cerrno>
#include <cstdio>
#include <cstring>

using namespace engine;

namespace elf {

std::string FileHelper::mWritablePath;

static std::string withSlash(std::string path) {
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

void FileHelper::setWritablePath(const char* path) { mWritablePath = withSlash(path ? path : ""); }

void FileHelper::setWritableRelativePath(const char* rel) {
    mWritablePath = withSlash(FileUtils::getInstance()->getWritablePath() + (rel ? rel : ""));
}

void FileHelper::addSearchPath(const char* path) {
    if (path) FileUtils::getInstance()->addSearchPath(path, true);
}

void FileHelper::clearSearchPath() { FileUtils::getInstance()->clearSearchPaths(); }

void FileHelper::setRedirect(bool redirect) {
    if (!redirect) return;
    std::string file = mWritablePath + "/log.txt";
    // Try the file first: a failed reopen would close standard output for good.
    FILE* probe = fopen(file.c_str(), "w");
    if (!probe) {
        log("FileHelper: cannot redirect output to %s: %s", file.c_str(), std::strerror(errno));
        return;
    }
    fclose(probe);
    // Flushing first sends text already buffered to the old output.
    fflush(stdout);
    if (!freopen(file.c_str(), "w", stdout)) {
        // A failed freopen has already closed the old stream, so the log must not go on using
        // stdout.
        setLogFile(nullptr);
        return;
    }
    setLogFile(stdout);
}

} // namespace elf
