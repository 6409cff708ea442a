// Player input timelines from untrusted bytes. Every parsed event, written back
// with formatEvent, has to parse again into the same event.
//
//   fuzz_timeline -dict=fuzz/timeline/timeline.dict NEW_CORPUS fuzz/timeline/corpus
#include "Timeline.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<player::TimelineEvent> events;
    std::string error;
    if (!player::parseTimeline(std::string(reinterpret_cast<const char*>(data), size), events, error)) {
        if (!events.empty() || error.empty()) {
            std::fprintf(stderr, "fuzz_timeline: a failed parse left events or no reason\n");
            std::abort();
        }
        return 0;
    }
    int frame = 0;
    for (const player::TimelineEvent& e : events) {
        if (e.frame < frame || e.frame < 1) {
            std::fprintf(stderr, "fuzz_timeline: frame %d after frame %d\n", e.frame, frame);
            std::abort();
        }
        frame = e.frame;
        const std::string line = player::formatEvent(e);
        std::vector<player::TimelineEvent> again;
        std::string why;
        // Coordinates are written rounded, so compare them through their written form.
        if (!player::parseTimeline(line, again, why) || again.size() != 1 || again[0].frame != e.frame ||
            again[0].kind != e.kind || again[0].id != e.id || again[0].text != e.text ||
            player::formatEvent(again[0]) != line) {
            std::fprintf(stderr, "fuzz_timeline: \"%s\" (line %d) does not read back (%s)\n", line.c_str(), e.line,
                         why.c_str());
            std::abort();
        }
    }
    return 0;
}
