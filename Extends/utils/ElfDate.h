#pragma once
#include "engine/base/Ref.h"
#include <string>

namespace elf {

// The thirteen text layouts of a date; any other value prints "Error TimeFormat".
enum TimeFormat {
    YearMonthDay = 0,
    DayMonthYear = 1,
    HourMinute = 2,
    HourMinuteSecond = 3,
    MinuteSecond = 4,
    MinuteSecondTenth = 5,
    SecondTenth = 6,
    SecondTenth2 = 7,
    Hour99MinuteSecond = 8,
    Hour99Minute = 9,
    DayHour = 10,
    DayHourMinute = 11,
    DayHourMinuteSecond = 12,
};

// A calendar-and-clock value that moves by elapsed time times a rate (negative
// counts down). The date part doubles as a day counter from 2013-01-01.
class ElfDate : public engine::Ref {
public:
    static ElfDate* create();
    ElfDate() = default;

    // Plain stores; checkTime() normalises.
    int getYear() const { return _year; }
    void setYear(int v) { _year = v; }
    int getMonth() const { return _month; }
    void setMonth(int v) { _month = v; }
    int getDay() const { return _day; }
    void setDay(int v) { _day = v; }
    int getHour() const { return _hour; }
    void setHour(int v) { _hour = v; }
    int getMinute() const { return _minute; }
    void setMinute(int v) { _minute = v; }
    int getSecond() const { return _second; }
    void setSecond(int v) { _second = v; }
    float getMilliseconds() const { return _milliseconds; }

    void setTimeFormat(int format) { _timeFormat = format; }
    int getTimeFormat() const { return _timeFormat; }
    // A rate that is not a finite number is refused (logged).
    void setUpdateRate(float rate);
    float getUpdateRate() const { return _updateRate; }

    // Always 2013-01-01: the arguments are not used (the date part is a day counter).
    void setYearMonthDay(int year, int month, int day);
    // 2013-01-01, then the clock fields, normalised: (0, 90, 0) is 01:30:00.
    void setHourMinuteSecond(int hour, int minute, int second);
    // Adds milliseconds × rate and normalises; non-finite times are refused (logged).
    void updateTime(float milliseconds);
    void copy(ElfDate* other);
    bool isSameTime(ElfDate* other);
    bool isAfter(ElfDate* other);
    bool isBefore(ElfDate* other);
    void checkTime();
    void setAsSystemTime() {}
    // The formatted text, held in this date until the next call.
    const char* toString();

    static int maxDays(int year, int month);
    // value in decimal, left-padded with "0" to width, or only its last width characters.
    static void getString(int value, int width, char* buffer, size_t bufferSize);
    static std::string getString(int value, int width);
    static void setFormatString(const char* years, const char* months, const char* days, const char* hours,
                                const char* minutes, const char* seconds);

    static std::string mYears, mMonths, mDays, mHours, mMinutes, mSeconds;

protected:
    int _timeFormat = HourMinuteSecond;
    int _year = 2013, _month = 1, _day = 1;
    int _hour = 0, _minute = 0, _second = 0;
    float _milliseconds = 0;
    float _updateRate = 0;
    char _text[80] = {0};
};

} // namespace elf
