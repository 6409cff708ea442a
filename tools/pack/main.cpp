// elf-pack: turns a folder of Lua files into the module files the game's
// loader reads (zipped, then XXTEA-encrypted under the script key).
#include "tools/pack/ModulePacker.h"
#include <cstdio>
#include <cstring>
#include <string>

#ifndef ELF_SCRIPT_KEY
// Used only when the build does not define the macro itself.
#define ELF_SCRIPT_KEY ""
#endif

static void usage() {
    fprintf(stderr,
            "usage: elf-pack [--key KEY | --no-key] [--no-zip] <source folder> <output folder>\n"
            "  --key KEY   encrypt with KEY (default: the build's script key)\n"
            "  --no-key    do not encrypt\n"
            "  --no-zip    do not zip\n");
}

int main(int argc, char** argv) {
    elfpack::PackOptions options;
    // Set before the arguments are read, so --key and --no-key override it; when both are given,
    // the last one wins.
    options.key = ELF_SCRIPT_KEY;
    std::string source, output;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // A --key with nothing after it fails this test and reaches the branch for unknown
        // options, which exits with 2.
        if (a == "--key" && i + 1 < argc) options.key = argv[++i];
        else if (a == "--no-key") options.key.clear();
        else if (a == "--no-zip") options.zip = false;
        else if (a == "-h" || a == "--help") { usage(); return 0; }
        else if (!a.empty() && a[0] == '-') { usage(); return 2; }
        else if (source.empty()) source = a;
        else if (output.empty()) output = a;
        else { usage(); return 2; }
    }
    if (source.empty() || output.empty()) {
        usage();
        return 2;
    }
    std::string error;
    // Progress lines go to standard output as each file is finished, while the error text goes to
    // standard error.
    int n = elfpack::packFolder(source, output, options, [](const std::string& line) { printf("%s\n", line.c_str()); },
                                error);
    // A folder without .lua files gives 0, which counts as success; bad usage has already returned
    // 2.
    if (n < 0) {
        fprintf(stderr, "elf-pack: %s\n", error.c_str());
        return 1;
    }
    printf("elf-pack: %d module%s packed into %s\n", n, n == 1 ? "" : "s", output.c_str());
    return 0;
}
