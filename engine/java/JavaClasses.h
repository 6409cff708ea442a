#pragma once

// Classes, methods and signatures of the Java side of the application that
// native code calls through JniHelper, and the native methods they answer with.
namespace engine {
namespace java {

// The engine's Java library package.
#define ELF_JAVA_PACKAGE "org/elf/lib/"

// Draws a single-style text into a bitmap; answers through nativeInitBitmapDC0.
constexpr const char* kTextBitmapClass = ELF_JAVA_PACKAGE "ElfBitmap";
constexpr const char* kCreateTextBitmapMethod = "createTextBitmapShadowStroke0";
constexpr const char* kCreateTextBitmapSignature =
    "(Ljava/lang/String;Ljava/lang/String;IFFFFIIIZFFFZFFFFFFFFF)V";

// Draws marked-up text; answers through nativeResetBitmapDC, nativeSaveLinkMeta,
// nativeSaveShadowStrokePadding and nativeInitBitmapDC.
constexpr const char* kRichLabelBitmapClass = ELF_JAVA_PACKAGE "RichLabelBitmap";
constexpr const char* kCreateRichLabelBitmapMethod = "createRichLabelBitmap";
constexpr const char* kCreateRichLabelBitmapSignature =
    "(Ljava/lang/String;Ljava/lang/String;IFFFFIIIZFFIFZFFFFFF)V";

// Text entry and text measuring. The dialog answers later, on the main thread,
// through nativeSetEditTextDialogResult.
constexpr const char* kHelperClass = ELF_JAVA_PACKAGE "ElfHelper";
constexpr const char* kShowEditTextDialogMethod = "showEditTextDialog";
constexpr const char* kShowEditTextDialogSignature = "(Ljava/lang/String;Ljava/lang/String;IIII)V";
constexpr const char* kGetStringWithEllipsisMethod = "getStringWithEllipsis";
constexpr const char* kGetStringWithEllipsisSignature = "(Ljava/lang/String;FF)Ljava/lang/String;";

// The application's embedded web view and local notifications.
constexpr const char* kWebViewClass = "com/vesk/webview/VeskWebView";
constexpr const char* kNotificationClass = "com/vesk/push/NotificationHelp";

} // namespace java
} // namespace engine
