#pragma once
#include "Common/VeskEventListener.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Scene.h"

namespace VESK {

// What a dialog's confirm and cancel call on their target.
typedef bool (engine::Ref::*VeskDialogCallback)(void*);

// A layer shown on the manager's dialog plane: while shown, the controller,
// the menus and older dialogs are disabled.
class VeskDialog : public engine::Layer {
public:
    static VeskDialog* createDialog(); // autoreleased
    VeskDialog();
    ~VeskDialog() override;

    virtual void show();
    virtual void hide();
    // The target is not retained.
    virtual void setConfirmCallback(engine::Ref* target, VeskDialogCallback function);
    virtual void setCancelCallback(engine::Ref* target, VeskDialogCallback function);
    virtual void confirm(void* data);
    virtual void cancel(void* data);
    virtual void confirmClicked(engine::Ref* sender);
    virtual void cancelClicked(engine::Ref* sender);
    virtual void updateDialog(VeskObject* data) { (void)data; }
    virtual void setEnabled(bool enabled) { (void)enabled; }

    void registerEvent(uint32_t eventId, VeskEventCallFunc0 func) { _listener->addEvent(eventId, func); }
    void registerEvent(uint32_t eventId, VeskEventCallFunc1 func) { _listener->addEvent(eventId, func); }
    VeskEventListener* getEventListener() const { return _listener.get(); }

private:
    engine::RefPtr<VeskEventListener> _listener;
    engine::Ref* _confirmTarget = nullptr; // not retained
    VeskDialogCallback _confirmFunction = nullptr;
    engine::Ref* _cancelTarget = nullptr; // not retained
    VeskDialogCallback _cancelFunction = nullptr;
};

// A dialog on the guide plane.
class VeskGuideDialog : public VeskDialog {
public:
    static VeskGuideDialog* createDialog(); // autoreleased
    void show() override;
    void hide() override;
};

// A dialog on the announcement plane, above everything else.
class VeskAnnouncementDialog : public VeskDialog {
public:
    static VeskAnnouncementDialog* createDialog(); // autoreleased
    void show() override;
    void hide() override;
};

} // namespace VESK
