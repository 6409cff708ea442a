#pragma once
#include "Extends/node/text/LabelNode.h"
#include "Extends/utils/ElfDate.h"
#include "Extends/utils/ElfDateListener.h"
#include "engine/base/Array.h"
#include <cstdint>

namespace elf {

// A label showing a clock or count-down that ticks in the scene walk, fires
// listeners once it passes their moment, and catches up on time spent away.
class TimeNode : public LabelNode {
public:
    static TimeNode* create();
    TimeNode();
    bool init() override;

    ElfDate* getElfDate() const { return _date.get(); }
    void setUpdateRate(float rate) { _date->setUpdateRate(rate); }
    float getUpdateRate() const { return _date->getUpdateRate(); }
    void setTimeFormat(int format) { _date->setTimeFormat(format); }
    int getTimeFormat() const { return _date->getTimeFormat(); }
    void updateTime(float milliseconds) { _date->updateTime(milliseconds); }
    void setYearMonthDay(int y, int m, int d) { _date->setYearMonthDay(y, m, d); }
    void setHourMinuteSecond(int h, int m, int s) { _date->setHourMinuteSecond(h, m, s); }
    const char* toString() { return _date->toString(); }

    // A listener at 2013-01-01 00:00:00 (a count-down's zero) calling the handler.
    ElfDateListener* addListener(int handler);
    void addListener(ElfDateListener* listener);
    void removeListener(ElfDateListener* listener);
    void clearListeners();
    engine::Array* getListeners() const { return _listeners.get(); }

    void update(float dt) override;
    void onEnter() override;
    void onExit() override;

private:
    engine::RefPtr<ElfDate> _date;
    engine::RefPtr<engine::Array> _listeners;
    uint64_t _leaveTime = 0;
    bool _leftScene = false;
};

} // namespace elf
