/*
 * Runs registerMethods() on the desktop Java helper classes, or does nothing when ELF_REAL_JNI is
 * defined.
 */
#include "engine/platform/java/DesktopJava.h"
#include "engine/platform/java/EditTextDialog.h"
#include "engine/platform/java/EllipsisHelper.h"
#include "engine/platform/java/JavaCallRecorder.h"
#include "engine/platform/java/RichLabelBitmapDrawer.h"
#include "engine/platform/java/TextBitmapDrawer.h"

namespace engine {
namespace java {

void registerDesktopJavaClasses() {
#ifndef ELF_REAL_JNI
    TextBitmapDrawer::registerMethods();
    RichLabelBitmapDrawer::registerMethods();
    EditTextDialog::registerMethods();
    EllipsisHelper::registerMethods();
    JavaCallRecorder::registerMethods();
#endif
}

void ensureDesktopJavaClasses() {
    static bool done = false;
    if (done) return;
    // Set before registering, so a nested call returns at once. Calling
    // registerDesktopJavaClasses() directly bypasses the flag and registers again.
    done = true;
    registerDesktopJavaClasses();
}

} // namespace java
} // namespace engine
