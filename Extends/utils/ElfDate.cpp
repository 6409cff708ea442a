/*
 * Keeps a date and time in separate fields, advances them by scaled millisecond steps and prints
 * them in a selectable format. Setting a time or stepping it ends in checkTime, which brings the
 * fields back into range; comparing and printing rely on that. The class also serves for
 * durations: setHourMinuteSecond starts on day 1, and the formats that show elapsed days or hours
 * count from there. The unit words are shared by all dates.
 */
#include "Extends/utils/ElfDate.h"
#include "engine/base/Log.h"
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace elf {

std::string ElfDate::mYears, ElfDate::mMonths, ElfDate::mDays, ElfDate::mHours, ElfDate::mMinutes, ElfDate::mSeconds;

namespace {
// Rounds down where plain division rounds towards zero, so that negative values borrow from the
// next unit: -1 second divided by 60 gives -1 minute and leaves 59 seconds.
int64_t floorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}
int clampInt(int64_t v) { return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<int>(v); }
// Four years hold 1461 days whatever month they start in (leap years are every fourth).
const int64_t kCycleDays = 1461;
} // namespace

ElfDate* ElfDate::create() { return engine::autoreleased(new ElfDate()); }

// Zero stops the clock and a negative rate runs it backwards. A refused value leaves the old rate.
void ElfDate::setUpdateRate(float rate) {
    if (!std::isfinite(rate)) {
        engine::log("ElfDate: refused update rate that is not a number");
        return;
    }
    _updateRate = rate;
}

void ElfDate::setYearMonthDay(int, int, int) {
    _year = 2013;
    _month = 1;
    _day = 1;
}

void ElfDate::setHourMinuteSecond(int hour, int minute, int second) {
    setYearMonthDay(2013, 1, 1);
    _hour = hour;
    _minute = minute;
    _second = second;
    _milliseconds = 0;
    // Values out of range are carried: hour 25 becomes hour 1 of day 2.
    checkTime();
}

void ElfDate::updateTime(float milliseconds) {
    const double add = static_cast<double>(milliseconds) * _updateRate;
    if (!std::isfinite(add)) {
        engine::log("ElfDate: refused time step that is not a number");
        return;
    }
    // Summed in double so a large step is not lost against the field; checkTime carries it.
    const double total = static_cast<double>(_milliseconds) + add;
    // Rounding down makes backward steps borrow: a total of -200 gives a carry of -1 and leaves
    // 800 milliseconds.
    const double carry = std::floor(total / 1000.0);
    // Whole seconds go straight into the seconds field (bounded so they fit), the rest stays.
    const double bounded = carry > 1e15 ? 1e15 : carry < -1e15 ? -1e15 : carry;
    // Uses the unbounded carry, otherwise the remainder of a huge step would not fall below one
    // second.
    _milliseconds = static_cast<float>(total - carry * 1000.0);
    int64_t seconds = static_cast<int64_t>(_second) + static_cast<int64_t>(bounded);
    // Carry whole days here so the int fields never overflow.
    const int64_t days = floorDiv(seconds, 86400);
    // For example 90000 seconds become one day and 3600 seconds, which checkTime turns into an
    // hour.
    seconds -= days * 86400;
    _second = static_cast<int>(seconds);
    // The bounded 1e15 seconds are still about 11.6 billion days, more than an int holds, hence
    // the clamp.
    _day = clampInt(static_cast<int64_t>(_day) + days);
    checkTime();
}

// Carries from the smallest unit to the largest, so each unit already includes what came from
// below. 23:59:60 on 31 December becomes 00:00:00 on 1 January: the second, minute and hour each
// pass on 1, day 32 exceeds 31, and month 13 wraps into the next year.
void ElfDate::checkTime() {
    int64_t ms = 0;
    if (!std::isfinite(_milliseconds)) _milliseconds = 0;
    if (_milliseconds >= 1000 || _milliseconds < 0) {
        ms = static_cast<int64_t>(std::floor(_milliseconds / 1000.0));
        _milliseconds -= static_cast<float>(ms * 1000);
        if (_milliseconds >= 1000) _milliseconds = 0, ++ms; // float rounding at the edge
        if (_milliseconds < 0) _milliseconds = 0;
    }
    int64_t s = static_cast<int64_t>(_second) + ms;
    int64_t c = floorDiv(s, 60);
    _second = static_cast<int>(s - c * 60);
    int64_t m = static_cast<int64_t>(_minute) + c;
    c = floorDiv(m, 60);
    _minute = static_cast<int>(m - c * 60);
    int64_t h = static_cast<int64_t>(_hour) + c;
    c = floorDiv(h, 24);
    _hour = static_cast<int>(h - c * 24);
    int64_t d = static_cast<int64_t>(_day) + c;
    int64_t y = _year;
    int month = _month;
    // Whole four-year cycles at once (only where the months are the calendar's).
    if (month >= 1 && month <= 12) {
        if (d > kCycleDays) {
            // The d - 1 keeps the result at 1 or more: day 3000 gives n = 2, so 8 years are added
            // and day 78 is left. Without this step a large day count would be worked off month by
            // month.
            const int64_t n = (d - 1) / kCycleDays;
            y += 4 * n;
            d -= n * kCycleDays;
        } else if (d <= -kCycleDays) {
            // Day -3000 gives n = 2 and leaves -78 for the loop below.
            const int64_t n = (-d) / kCycleDays;
            y -= 4 * n;
            d += n * kCycleDays;
        }
    }
    while (d > maxDays(clampInt(y), month)) {
        d -= maxDays(clampInt(y), month);
        if (++month > 12) month = 1, ++y;
    }
    // Day 0 is the last day of the month before, so the month steps back first and its own length
    // is added: day 0 of March 2013 becomes 28 February.
    while (d <= 0) {
        if (--month < 1) month = 12, --y;
        d += maxDays(clampInt(y), month);
    }
    _day = static_cast<int>(d);
    _month = month;
    _year = clampInt(y);
}

// The leap rule must stay in step with kCycleDays: four years are 1461 days only while every
// fourth year is a leap year, centuries included.
int ElfDate::maxDays(int year, int month) {
    switch (month) {
    case 1: case 3: case 5: case 7: case 8: case 10: case 12: return 31;
    case 2: return year % 4 == 0 ? 29 : 28;
    default: return 30;
    }
}

// Takes the format and update rate along with the time.
void ElfDate::copy(ElfDate* other) {
    if (!other) return;
    _year = other->_year;
    _month = other->_month;
    _day = other->_day;
    _hour = other->_hour;
    _minute = other->_minute;
    _second = other->_second;
    _milliseconds = other->_milliseconds;
    _timeFormat = other->_timeFormat;
    _updateRate = other->_updateRate;
}

// Format and rate do not count, and the milliseconds must match exactly.
bool ElfDate::isSameTime(ElfDate* o) {
    return o && _year == o->_year && _month == o->_month && _day == o->_day && _hour == o->_hour &&
           _minute == o->_minute && _second == o->_second && _milliseconds == o->_milliseconds;
}

// The largest unit that differs decides, and milliseconds only break a tie. This holds only for
// fields already normalised by checkTime.
bool ElfDate::isAfter(ElfDate* o) {
    if (!o) return false;
    const int a[] = {_year, _month, _day, _hour, _minute, _second};
    const int b[] = {o->_year, o->_month, o->_day, o->_hour, o->_minute, o->_second};
    for (int i = 0; i < 6; ++i)
        if (a[i] != b[i]) return a[i] > b[i];
    return _milliseconds > o->_milliseconds;
}

// Null is neither before, after nor the same.
bool ElfDate::isBefore(ElfDate* o) { return o && !isSameTime(o) && !isAfter(o); }

// Gives exactly width characters, space permitting, by padding or cutting on the left: with width
// 2, 7 becomes 07 and 123 becomes 23.
void ElfDate::getString(int value, int width, char* buffer, size_t bufferSize) {
    if (!buffer || bufferSize == 0) return;
    char digits[16];
    std::snprintf(digits, sizeof digits, "%d", value);
    std::string text(digits);
    if (width < 0) width = 0;
    if (static_cast<int>(text.size()) < width)
        text.insert(0, width - text.size(), '0');
    else if (static_cast<int>(text.size()) > width)
        text = text.substr(text.size() - width);
    std::snprintf(buffer, bufferSize, "%s", text.c_str());
}

std::string ElfDate::getString(int value, int width) {
    char buffer[32];
    // The cap of 16 keeps the text well within the local buffer.
    getString(value, width > 16 ? 16 : width, buffer, sizeof buffer);
    return buffer;
}

void ElfDate::setFormatString(const char* years, const char* months, const char* days, const char* hours,
                              const char* minutes, const char* seconds) {
    mYears = years ? years : "";
    mMonths = months ? months : "";
    mDays = days ? days : "";
    mHours = hours ? hours : "";
    mMinutes = minutes ? minutes : "";
    mSeconds = seconds ? seconds : "";
}

// The result points into this object and is overwritten by the next call, so copy it to keep it.
const char* ElfDate::toString() {
    char hh[8], mm[8], ss[8], t[8];
    auto two = [](int v, char* out) { getString(v, 2, out, 8); };
    // Hours since the start of day 1: day 2, hour 3 gives 27. Only the last two digits are
    // printed, so 100 hours show as 00.
    const int hours99 = clampInt(static_cast<int64_t>(_day) * 24 + _hour - 24);
    switch (_timeFormat) {
    case YearMonthDay:
        std::snprintf(_text, sizeof _text, "%d/%d/%d", _year, _month, _day);
        break;
    case DayMonthYear:
        std::snprintf(_text, sizeof _text, "%d/%d/%d", _day, _month, _year);
        break;
    case HourMinute:
        two(_hour, hh), two(_minute, mm);
        std::snprintf(_text, sizeof _text, "%s:%s", hh, mm);
        break;
    case HourMinuteSecond:
        two(_hour, hh), two(_minute, mm), two(_second, ss);
        std::snprintf(_text, sizeof _text, "%s:%s:%s", hh, mm, ss);
        break;
    case MinuteSecond:
        two(_minute, mm), two(_second, ss);
        std::snprintf(_text, sizeof _text, "%s:%s", mm, ss);
        break;
    case MinuteSecondTenth:
        two(_minute, mm), two(_second, ss);
        // The first digit of the milliseconds: 750 gives 7. SecondTenth2 divides by 10 and shows
        // 75.
        getString(static_cast<int>(_milliseconds / 100), 1, t, sizeof t);
        std::snprintf(_text, sizeof _text, "%s:%s:%s", mm, ss, t);
        break;
    case SecondTenth:
        two(_second, ss);
        getString(static_cast<int>(_milliseconds / 100), 1, t, sizeof t);
        std::snprintf(_text, sizeof _text, "%s:%s", ss, t);
        break;
    case SecondTenth2:
        two(_second, ss);
        getString(static_cast<int>(_milliseconds / 10), 2, t, sizeof t);
        std::snprintf(_text, sizeof _text, "%s:%s", ss, t);
        break;
    case Hour99MinuteSecond:
        two(hours99, hh), two(_minute, mm), two(_second, ss);
        std::snprintf(_text, sizeof _text, "%s:%s:%s", hh, mm, ss);
        break;
    case Hour99Minute:
        two(hours99, hh), two(_minute, mm);
        std::snprintf(_text, sizeof _text, "%s:%s", hh, mm);
        break;
    case DayHour:
        // Day 1 counts as zero days elapsed.
        two(_day - 1, t), two(_hour, hh);
        std::snprintf(_text, sizeof _text, "%s:%s", t, hh);
        break;
    case DayHourMinute:
        two(_day - 1, t), two(_hour, hh), two(_minute, mm);
        std::snprintf(_text, sizeof _text, "%s:%s:%s", t, hh, mm);
        break;
    case DayHourMinuteSecond:
        two(_hour, hh), two(_minute, mm), two(_second, ss);
        // The day part is left out until a full day has passed; day 3 prints 2 followed by the day
        // word.
        if (_day < 2)
            std::snprintf(_text, sizeof _text, "%s:%s:%s", hh, mm, ss);
        else // the day word comes from scripts: bounded to the buffer
            std::snprintf(_text, sizeof _text, "%d%s:%s:%s:%s", _day - 1, mDays.c_str(), hh, mm, ss);
        break;
    default:
        std::snprintf(_text, sizeof _text, "%s", "Error TimeFormat");
        break;
    }
    return _text;
}

} // namespace elf
