/*
 * Builds a clock label: the label converter styles it, then the start date, start time, update
 * rate and format are read from the element. The format words are matched against a table whose
 * positions are the format values, and the text shown at first is produced by the clock itself
 * from these settings.
 */
#include "Extends/converter/TimeNodeConverter.h"
#include "Extends/node/text/TimeNode.h"
#include <cstdio>
#include <cstring>

using namespace engine;

namespace elf {

namespace {
// The position of a word is its format value, so the order matters and the loop bound in
// timeFormat has to match the length.
const char* const kFormatNames[] = {"YearMonthDay",       "DayMonthYear",  "HourMinute",    "HourMinuteSecond",
                                    "MinuteSecond",       "MinuteSecondTenth", "SecondTenth", "SecondTenth2",
                                    "Hour99MinuteSecond", "Hour99Minute",  "DayHour",       "DayHourMinute",
                                    "DayHourMinuteSecond"};

// "h,m,s" with whatever does not parse counted as 0.
void readTriple(const char* text, int out[3]) {
    // Cleared first because sscanf leaves the numbers it does not reach untouched: "12,30" gives
    // 12, 30, 0.
    out[0] = out[1] = out[2] = 0;
    if (text) std::sscanf(text, "%d,%d,%d", &out[0], &out[1], &out[2]);
}
} // namespace

TimeNodeConverter::TimeNodeConverter() { setLabel("TimeNode"); }

int TimeNodeConverter::timeFormat(const char* word) {
    for (int i = 0; word && i < 13; ++i)
        if (std::strcmp(word, kFormatNames[i]) == 0) return i;
    return Hour99Minute;
}

// Tells an unknown word from a real "Hour99Minute", which timeFormat answers with the same value.
bool TimeNodeConverter::isTimeFormatWord(const char* word) {
    for (const char* name : kFormatNames)
        if (word && std::strcmp(word, name) == 0) return true;
    return false;
}

Node* TimeNodeConverter::createNode(TiXmlElement*, Ref*, NodeSet*) { return TimeNode::create(); }

void TimeNodeConverter::setNodeProperty(TiXmlElement* element, Node* node, NodeSet* nodeSet) {
    LabelNodeConverter::setNodeProperty(element, node, nodeSet);
    auto* clock = dynamic_cast<TimeNode*>(node);
    if (!element || !clock) return;
    int v[3];
    readTriple(readAttrString(element, "YearMonthDay"), v);
    clock->setYearMonthDay(v[0], v[1], v[2]);
    readTriple(readAttrString(element, "HourMinuteSecond"), v);
    clock->setHourMinuteSecond(v[0], v[1], v[2]);
    clock->setUpdateRate(readAttrFloat(element, "TimeUpdateRate"));
    clock->setTimeFormat(timeFormat(readAttrString(element, "TimeFormat")));
    // Comes last: the text depends on the date, time and format set above, and it replaces the
    // text the label converter may have set.
    clock->setString(clock->toString());
}

} // namespace elf
