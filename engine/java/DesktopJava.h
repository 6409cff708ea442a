#pragma once

namespace engine {
namespace java {

// Registers the native stand-ins for the Java classes the engine and the
// application call (text drawers, text dialog and measuring, web view,
// notifications) with JniHelper. With ELF_REAL_JNI the real Java classes
// answer and this does nothing.
void registerDesktopJavaClasses();
// Registers them the first time only; JniHelper calls it before any lookup.
void ensureDesktopJavaClasses();

} // namespace java
} // namespace engine
