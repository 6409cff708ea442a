// elf-layout-check: reads layout documents the way XMLFactory does and reports
// what would go wrong when they are built.
//
//   elf-layout-check [--scripts DIR]... FILE...
//
// FILEs ending in .lua, and every .lua file under a --scripts folder, are
// script sources in which templates are looked up by name; the other FILEs
// are layout documents. Reports go to standard output as file:line: lines;
// the exit status is 1 when any error was found, 2 on bad usage.
#include "Extends/converter/LayoutChecker.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

bool endsWith(const std::string& s, const char* suffix) {
    size_t n = std::strlen(suffix);
    return s.size() >= n && s.compare(s.size() - n, n, suffix) == 0;
}

int usage() {
    std::fprintf(stderr, "usage: elf-layout-check [--scripts DIR]... FILE...\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    elf::LayoutChecker checker;
    std::vector<std::string> documents;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--scripts") {
            if (++i >= argc) return usage();
            std::error_code ec;
            std::filesystem::recursive_directory_iterator it(argv[i], ec), end;
            if (ec) {
                std::fprintf(stderr, "elf-layout-check: cannot read the folder %s\n", argv[i]);
                return 2;
            }
            for (; it != end; it.increment(ec)) {
                if (ec) break;
                if (it->is_regular_file() && endsWith(it->path().string(), ".lua"))
                    checker.addScriptFile(it->path().string());
            }
        } else if (arg == "-h" || arg == "--help") {
            usage();
            return 0;
        } else if (endsWith(arg, ".lua")) {
            checker.addScriptFile(arg);
        } else {
            documents.push_back(arg);
        }
    }
    if (documents.empty()) return usage();
    for (const std::string& d : documents) checker.checkFile(d);
    checker.finish();
    std::fputs(checker.report().c_str(), stdout);
    const int errors = checker.errorCount();
    std::fprintf(stderr, "elf-layout-check: %zu document(s), %d error(s)\n", documents.size(), errors);
    return errors > 0 ? 1 : 0;
}
