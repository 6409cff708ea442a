/*
 * Reads and writes the text form of an input timeline, one event per line. parseTimeline cuts each
 * line into a frame number, an event word and the rest, then sorts the result so a player can walk
 * it with a single index. formatEvent goes the other way and is what a recording is made of, so a
 * change to the syntax has to be made in both. The small helpers above them accept a number only
 * when the whole word is one.
 */
#include "Timeline.h"
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <sstream>

namespace player {

namespace {

std::string trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r");
    // Without this test a string of blanks would reach the arithmetic below with npos.
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

// Leaves out untouched on failure, and both bounds are allowed values.
bool toInt(const std::string& s, long lo, long hi, long& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so an old error would
    // otherwise reject a good number.
    errno = 0;
    long v = std::strtol(s.c_str(), &end, 10);
    // A nonzero *end means characters were left over, as in "12x".
    if (errno || *end || v < lo || v > hi) return false;
    out = v;
    return true;
}

bool toFloat(const std::string& s, float& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    double v = std::strtod(s.c_str(), &end);
    // Finite as a double is not enough: 1e39 would become an infinite float.
    if (errno || *end || !std::isfinite(v) || std::fabs(v) > double(std::numeric_limits<float>::max())) return false;
    out = float(v);
    return true;
}

std::vector<std::string> words(const std::string& s) {
    std::vector<std::string> w;
    std::istringstream in(s);
    std::string t;
    while (in >> t) w.push_back(t);
    return w;
}

} // namespace

// Stops at the first malformed line. events is emptied on entry and again on failure, so the
// caller gets the whole timeline or nothing.
bool parseTimeline(const std::string& content, std::vector<TimelineEvent>& events, std::string& error) {
    events.clear();
    std::istringstream in(content);
    std::string raw;
    int lineNo = 0;
    auto fail = [&](const std::string& msg) {
        error = std::to_string(lineNo) + ": " + msg;
        events.clear();
        return false;
    };
    while (std::getline(in, raw)) {
        ++lineNo;
        // Every trailing CR goes: one written back would read as the line end.
        while (!raw.empty() && raw.back() == '\r') raw.pop_back();
        // Leading blanks go; trailing ones belong to a text answer.
        size_t first = raw.find_first_not_of(" \t");
        if (first == std::string::npos || raw[first] == '#') continue;
        std::string line = raw.substr(first);
        TimelineEvent e;
        e.line = lineNo;
        // FRAME and the event word come first; a text answer keeps the rest verbatim.
        size_t sp1 = line.find_first_of(" \t");
        // With no blank on the line sp1 is npos and the whole line becomes the frame word.
        std::string frameWord = line.substr(0, sp1);
        long frame = 0;
        // The upper bound fits an int, so the cast below loses nothing.
        if (!toInt(frameWord, 1, 1000000000L, frame)) return fail("frame number expected (1 or more), got \"" + frameWord + "\"");
        e.frame = int(frame);
        std::string rest;
        if (sp1 != std::string::npos) {
            size_t r = line.find_first_not_of(" \t", sp1);
            if (r != std::string::npos) rest = line.substr(r);
        }
        size_t sp2 = rest.find_first_of(" \t");
        std::string event = trim(rest.substr(0, sp2));
        // Skips exactly one blank after the event word. "12 text  hi" with two blanks gives the
        // answer " hi", with the second one kept.
        std::string args = sp2 == std::string::npos ? "" : rest.substr(sp2 + 1);
        // Handled before the '#' cut and the word split further down, which would damage free
        // text. "text" with nothing after it is a valid, empty answer.
        if (event == "text") {
            // Only the one separating blank goes; the answer may hold blanks and '#'.
            std::string answer = args;
            e.kind = TimelineEvent::Kind::Text;
            e.text = answer;
            events.push_back(e);
            continue;
        }
        if (event == "ime") {
            // Typed text through the input method: the rest of the line as written,
            // or one of the two keys.
            if (args == "backspace") e.kind = TimelineEvent::Kind::ImeBackspace;
            else if (args == "enter") e.kind = TimelineEvent::Kind::ImeEnter;
            else if (args.empty()) return fail("ime needs TEXT, backspace or enter");
            else {
                e.kind = TimelineEvent::Kind::ImeText;
                e.text = args;
            }
            events.push_back(e);
            continue;
        }
        size_t hash = args.find('#');
        // For the events below, '#' ends the arguments wherever it stands, so a screenshot path
        // can hold neither '#' nor blanks.
        if (hash != std::string::npos) args = args.substr(0, hash);
        std::vector<std::string> a = words(args);
        if (event == "touch") {
            if (a.size() != 4) return fail("touch needs PHASE ID X Y");
            const std::string& phase = a[0];
            if (phase == "began") e.kind = TimelineEvent::Kind::TouchBegan;
            else if (phase == "moved") e.kind = TimelineEvent::Kind::TouchMoved;
            else if (phase == "ended") e.kind = TimelineEvent::Kind::TouchEnded;
            else if (phase == "cancelled") e.kind = TimelineEvent::Kind::TouchCancelled;
            else return fail("unknown touch phase \"" + phase + "\" (began, moved, ended, cancelled)");
            long id = 0;
            // Distinct ids let touches overlap in one timeline.
            if (!toInt(a[1], 0, 1000000, id)) return fail("touch id must be a whole number, got \"" + a[1] + "\"");
            e.id = int(id);
            if (!toFloat(a[2], e.x) || !toFloat(a[3], e.y)) return fail("touch X and Y must be numbers");
        } else if (event == "key") {
            if (a.size() != 1 || a[0] != "back") return fail("only \"key back\" is known");
            e.kind = TimelineEvent::Kind::KeyBack;
        } else if (event == "background" || event == "foreground" || event == "quit") {
            if (!a.empty()) return fail(event + " takes no arguments");
            e.kind = event == "background" ? TimelineEvent::Kind::Background
                     : event == "foreground" ? TimelineEvent::Kind::Foreground
                                             : TimelineEvent::Kind::Quit;
        } else if (event == "memory") {
            if (!a.empty()) return fail("memory takes no arguments");
            e.kind = TimelineEvent::Kind::Memory;
        } else if (event == "screenshot") {
            if (a.size() != 1) return fail("screenshot needs one PATH");
            e.kind = TimelineEvent::Kind::Screenshot;
            e.text = a[0];
        } else if (event.empty()) {
            // Reached by a line such as "7", which has a frame but no event.
            return fail("event expected after the frame number");
        } else {
            return fail("unknown event \"" + event + "\"");
        }
        events.push_back(e);
    }
    // main fires events in order and stops at the first one that is not yet due, so frames must
    // not go backwards. The stable sort keeps a touch's began before its ended when both are in
    // one frame: frames 5, 3, 5 become 3, 5, 5 with the two fives in file order.
    std::stable_sort(events.begin(), events.end(),
                     [](const TimelineEvent& l, const TimelineEvent& r) { return l.frame < r.frame; });
    return true;
}

// Adds no line end; the caller does. A press at 120, 45 in frame 7 becomes "7 touch began 0 120
// 45".
std::string formatEvent(const TimelineEvent& e) {
    std::ostringstream out;
    out << e.frame << ' ';
    auto touch = [&](const char* phase) {
        out << "touch " << phase << ' ' << e.id << ' ' << e.x << ' ' << e.y;
    };
    switch (e.kind) {
    case TimelineEvent::Kind::TouchBegan: touch("began"); break;
    case TimelineEvent::Kind::TouchMoved: touch("moved"); break;
    case TimelineEvent::Kind::TouchEnded: touch("ended"); break;
    case TimelineEvent::Kind::TouchCancelled: touch("cancelled"); break;
    // The text follows a single blank and is not quoted, matching the one blank that parseTimeline
    // removes.
    case TimelineEvent::Kind::Text: out << "text " << e.text; break;
    case TimelineEvent::Kind::ImeText: out << "ime " << e.text; break;
    case TimelineEvent::Kind::ImeBackspace: out << "ime backspace"; break;
    case TimelineEvent::Kind::ImeEnter: out << "ime enter"; break;
    case TimelineEvent::Kind::KeyBack: out << "key back"; break;
    case TimelineEvent::Kind::Background: out << "background"; break;
    case TimelineEvent::Kind::Foreground: out << "foreground"; break;
    case TimelineEvent::Kind::Screenshot: out << "screenshot " << e.text; break;
    case TimelineEvent::Kind::Memory: out << "memory"; break;
    case TimelineEvent::Kind::Quit: out << "quit"; break;
    }
    return out.str();
}

} // namespace player
