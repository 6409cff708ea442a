#include "engine/java/DesktopJava.h"
#include "engine/java/EditTextDialog.h"
#include "engine/java/EllipsisHelper.h"
#include "engine/java/JavaCallRecorder.h"
#include "engine/java/RichLabelBitmapDrawer.h"
#include "engine/java/TextBitmapDrawer.h"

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
    // Set before registering: each registration passes through JniHelper's registry, which may
    // call this function again and would otherwise register everything twice.
    done = true;
    registerDesktopJavaClasses();
}

} // namespace java
} // namespace engine
