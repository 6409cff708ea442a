/*
 * Declares a purely static entry point through which scripts reach navigation, the display planes
 * and events without handling the singletons themselves. The class has no fields, so any state a
 * call changes lives in the manager, the factory or the event manager. Including it also brings in
 * the dialog, menu and transition shell types that its signatures use, so a caller needs just this
 * one header.
 */
#pragma once
#include "Common/VeskController/VeskControllerManager.h"
#include "Common/VeskController/VeskDialog.h"
#include "Common/VeskController/VeskMenu.h"
#include "Common/VeskController/VeskTransitionShell.h"

namespace VESK {

// What scripts use most: the factory, the manager and the event manager
// behind one set of static calls.
class VeskCore {
public:
    static bool registerLuaController(const char* name, int scriptHandler);
    static VeskController* getLastController();
    static VeskController* getRunningController();
    static elf::ElfScene* getRootScene();
    static engine::Layer* getControllerLayer();
    static void releaseControllers();
    static void cleanupControllers();

    // The defaults repeat those of the manager's push: no data, no ready-made controller and no
    // shell. Keep the two sets alike, or the same short call would act differently through each
    // class.
    static int pushController(const char* name, VeskObject* data = nullptr, VeskController* controller = nullptr,
                              VeskTransitionShell* transition = nullptr);
    static VeskControllerManager* pushTop(const char* name, VeskObject* data = nullptr,
                                          VeskController* controller = nullptr,
                                          VeskTransitionShell* transition = nullptr);
    // Takes no name, since the target of a pop follows from the history. Success is a non-null
    // manager here, whereas push and replace answer with an int.
    static VeskControllerManager* popController(VeskController* controller = nullptr,
                                                VeskTransitionShell* transition = nullptr);
    static int replaceController(const char* name, VeskObject* data = nullptr, VeskController* controller = nullptr,
                                 VeskTransitionShell* transition = nullptr);
    static VeskControllerManager* popControllerAboveAnd(const char* name, VeskController* controller = nullptr,
                                                        VeskTransitionShell* transition = nullptr);
    static VeskControllerManager* popControllerTo(const char* name, VeskController* controller = nullptr,
                                                  VeskTransitionShell* transition = nullptr);

    static void showMenu(VeskMenu* menu);
    static void hideMenu(VeskMenu* menu);
    static void showDialog(VeskDialog* dialog);
    static void hideDialog(VeskDialog* dialog);
    static void showGuideDialog(VeskGuideDialog* guide);
    static void hideGuideDialog(VeskGuideDialog* guide);
    static void showAnnouncementDialog(VeskAnnouncementDialog* announcement);
    static void hideAnnouncementDialog(VeskAnnouncementDialog* announcement);

    // With the defaults an event can be sent by its id alone, carrying a null object and argument
    // 0.
    static void eventInputLC(unsigned int eventId, engine::Ref* object = nullptr, int argument = 0);
    static void registerScriptHandlerEventManager(int handler);
    static void unregisterScriptHandlerEventManager();
};

} // namespace VESK
