#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// Native side of the engine's Java helper class: the modal text-entry dialog
// and text shortening.
namespace engine {
namespace java {

// Receives the dialog's final text on the main thread; ctx is the caller's.
using EditTextCallback = void (*)(const char* text, void* ctx);

// Opens the dialog. The callback runs once, later, when the dialog closes; a
// dialog opened while another is showing takes over its callback.
void showEditTextDialogJNI(const char* title, const char* message, int inputMode, int inputFlag, int returnType,
                           int maxLength, EditTextCallback callback, void* ctx);
// Forgets the pending callback when it was given this ctx (its owner is going
// away); the dialog's answer then reaches nobody.
void cancelEditTextDialogCallback(void* ctx);
// The dialog's answer (UTF-8 bytes); called by the Java side.
void nativeSetEditTextDialogResult(const uint8_t* text, size_t length);

// The text cut with an ellipsis so that it fits `width` when drawn at
// `fontSize`; empty on failure.
std::string getStringWithEllipsisJni(const char* text, float width, float fontSize);

} // namespace java
} // namespace engine
