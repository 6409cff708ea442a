#pragma once
#include "engine/actions/Action.h"
#include "engine/base/RefPtr.h"

namespace elf {

// What an action element of a layout document builds: the action, held until
// the data object goes with the build's other temporaries.
class CCActionData : public engine::Ref {
public:
    static CCActionData* create();
    engine::Action* getAction() const { return _action.get(); }
    void setAction(engine::Action* action) { _action = action; }

private:
    engine::RefPtr<engine::Action> _action;
};

} // namespace elf
