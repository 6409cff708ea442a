// Property lists from untrusted bytes, read both as a dictionary and as an
// array. Whatever is read is written back and read again: the second write has
// to match the first, or a value did not survive the trip through a file.
//
//   fuzz_plist -dict=fuzz/plist/plist.dict -close_fd_mask=2 NEW_CORPUS fuzz/plist/corpus
#include "engine/base/Array.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Dictionary.h"
#include "engine/platform/Plist.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

engine::Ref* reread(const std::string& xml, bool asDict) {
    if (asDict) return engine::Plist::dictionaryWithData(xml.data(), xml.size(), "fuzz.rewritten");
    return engine::Plist::arrayWithData(xml.data(), xml.size(), "fuzz.rewritten");
}

void roundTrip(engine::Ref* first, bool asDict) {
    if (!first) return;
    std::string xml1;
    if (!engine::Plist::toXml(first, xml1)) {
        std::fprintf(stderr, "fuzz_plist: a parsed property list could not be written\n");
        std::abort();
    }
    engine::Ref* second = reread(xml1, asDict);
    std::string xml2;
    if (!second || !engine::Plist::toXml(second, xml2) || xml1 != xml2) {
        std::fprintf(stderr, "fuzz_plist: written property list reads back differently\n--- first\n%s--- second\n%s",
                     xml1.c_str(), xml2.c_str());
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    roundTrip(engine::Plist::dictionaryWithData(data, size, "fuzz.plist"), true);
    roundTrip(engine::Plist::arrayWithData(data, size, "fuzz.plist"), false);
    engine::PoolManager::getInstance()->getCurrentPool()->clear();
    return 0;
}
