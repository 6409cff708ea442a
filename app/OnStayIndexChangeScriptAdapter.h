#pragma once
#include "app/IOnStayIndexChangeListener.h"

namespace elf {

// Delivers index changes to a script handler as (phase, from, to), phase 0 at
// the start and 1 at the end.
class OnStayIndexChangeScriptAdapter : public IOnStayIndexChangeListener {
public:
    static OnStayIndexChangeScriptAdapter* create();
    OnStayIndexChangeScriptAdapter() = default;
    ~OnStayIndexChangeScriptAdapter() override;
    void onChangeStart(int from, int to) override;
    void onChangeFinished(int from, int to) override;
    virtual void registerScriptHandler(int handler);
    virtual void unregisterScriptHandler();
    void executeFunction(int handler, int phase, int from, int to);
    int getScriptHandler() const { return _handler; }

private:
    int _handler = 0;
};

} // namespace elf
