#pragma once
#include <string>
#include <vector>

namespace player {

// One line of an input timeline: "FRAME EVENT ..." fired at the start of FRAME (from 1).
struct TimelineEvent {
    enum class Kind { TouchBegan, TouchMoved, TouchEnded, TouchCancelled, Text, ImeText, ImeBackspace, ImeEnter, KeyBack, Background, Foreground, Screenshot, Memory, Quit };
    int frame = 0;
    Kind kind = Kind::Quit;
    int id = 0;        // touch id
    float x = 0, y = 0; // window pixels, origin top left
    std::string text;  // text answer or screenshot path
    int line = 0;      // source line, for messages
};

// Parses a whole timeline. Blank lines and lines starting with '#' are skipped; on
// other lines a '#' starts a comment, except in a text or typed-text (ime) event,
// whose text is the rest of the line as written. Events come out sorted by frame, keeping file order
// within a frame. On a malformed line returns false with "LINE: message" in error.
bool parseTimeline(const std::string& content, std::vector<TimelineEvent>& events, std::string& error);

// The line that parses back into the event.
std::string formatEvent(const TimelineEvent& e);

} // namespace player
