/*
 * Exercises the static Java calls that the engine makes through JniHelper, as the desktop build
 * answers them. A call is looked up by class, method and signature, its arguments are matched
 * against the signature, and calls that pass are recorded in JavaCallRecorder. Drawing calls hand
 * their bitmap to a capture object that must exist before the call, while the edit dialog answers
 * through a callback on a later frame. Recorder, class registrations and dialog are shared by the
 * whole process, so the fixture resets them around each test.
 */
#include "GLFixture.h"
#include "LogCapture.h"
#include "engine/java/JniHelper.h"
#include "engine/java/DesktopJava.h"
#include "engine/java/EditTextDialog.h"
#include "engine/java/EngineHelperJni.h"
#include "engine/java/JavaCallRecorder.h"
#include "engine/java/JavaClasses.h"
#include "engine/java/NativeCallbacks.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/text/TextLayout.h"
#include <climits>

using namespace engine;
using namespace engine::java;
using namespace testing_support;

class JavaBridgeTest : public GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        JavaCallRecorder::clear();
        EditTextDialog::getInstance()->reset();
        Director::getInstance()->runWithScene(Scene::create());
    }
    void TearDown() override {
        // Without this, a class dropped by unregisterClass would stay missing for the tests that
        // follow.
        registerDesktopJavaClasses(); // tests may have removed some
        EditTextDialog::getInstance()->reset();
        GLTest::TearDown();
    }

    // The pool label's call: text, font, size, fill, alignment, box, shadow, stroke, shadow colour.
    static bool drawText(const char* text, int align, int w, int h, bool shadow = false, float shadowY = 0) {
        // Draws in opaque white at size 24 with no stroke and no sideways shadow offset. The
        // arguments are matched against the signature in number, order and type, so the two must
        // change together. The result only says whether the call went through; the pixels arrive
        // in the live TextBitmapCapture.
        return JniHelper::callStaticVoidMethod(kTextBitmapClass, kCreateTextBitmapMethod, kCreateTextBitmapSignature,
                                               text, "DejaVu Sans", 24, 1.0f, 1.0f, 1.0f, 1.0f, align, w, h, shadow,
                                               0.0f, shadowY, 0.0f, false, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f,
                                               0.0f, 1.0f);
    }
    // The rich label's call, with the content scale factor last.
    static bool drawRich(const char* text, int w, float scale, bool stroke = false) {
        // Font size and stroke are given in points and scaled here, so a scale of 2 sends size 40
        // and stroke 8. The width w is passed on unscaled and must already be in pixels.
        return JniHelper::callStaticVoidMethod(kRichLabelBitmapClass, kCreateRichLabelBitmapMethod,
                                               kCreateRichLabelBitmapSignature, text, "DejaVu Sans",
                                               int(20 * scale), 1.0f, 1.0f, 1.0f, 1.0f, 0x11, w, 0, false, 0.0f,
                                               0.0f, -1, 0.0f, stroke, 0.0f, 0.0f, 0.0f, 1.0f, 4.0f * scale, scale);
    }
};

TEST_F(JavaBridgeTest, MissingMethodsLogTheCallersPlaceAndReturn) {
    struct Case { const char* cls; const char* method; const char* sig; };
    for (Case c : {Case{"org/elf/lib/Nowhere", "run", "()V"},
                   Case{kWebViewClass, "noSuchMethod", "()V"},
                   Case{kWebViewClass, "addWebView", "(IIIII)V"}, // signature differs
                   Case{kWebViewClass, "addWebView", "(II"}}) {   // not a signature
        LogCapture logs;
        // The log names the place of the caller, so the call has to stay directly below this
        // statement.
        const int line = __LINE__ + 1;
        bool called = JniHelper::callStaticVoidMethod(c.cls, c.method, c.sig);
        EXPECT_FALSE(called) << c.method;
        EXPECT_TRUE(logs.contains("JavaBridgeTests.cpp " + std::to_string(line) + ": error to get methodInfo"))
            << c.method << (logs.lines.empty() ? "" : logs.lines.back());
    }
    LogCapture logs;
    // A failed lookup of a string method yields an empty string, so callers get a usable value.
    // Nothing that failed here may reach the recorder.
    EXPECT_EQ(JniHelper::callStaticStringMethod("org/elf/lib/Nowhere", "name", "()Ljava/lang/String;"), "");
    EXPECT_TRUE(logs.contains("error to get methodInfo"));
    EXPECT_TRUE(JavaCallRecorder::calls().empty());
}

TEST_F(JavaBridgeTest, ArgumentsMustFitTheSignature) {
    LogCapture logs;
    // Three ways not to fit: a string where an int belongs, one argument too few, and a float that
    // would have to be narrowed to an int. Each refused call logs once.
    EXPECT_FALSE(JniHelper::callStaticVoidMethod(kWebViewClass, "addWebView", "(IIII)V", 1, 2, "three", 4));
    EXPECT_FALSE(JniHelper::callStaticVoidMethod(kWebViewClass, "addWebView", "(IIII)V", 1, 2, 3));
    EXPECT_FALSE(JniHelper::callStaticVoidMethod(kWebViewClass, "setVisible", "(I)V", 2.5f));
    EXPECT_EQ(logs.count("do not fit"), 3);
    EXPECT_TRUE(JavaCallRecorder::calls().empty());
    // Java's widening (an int where a double goes) is fine, and null strings pass.
    EXPECT_TRUE(JniHelper::callStaticVoidMethod(kNotificationClass, "localNotification", "(Ljava/lang/String;D)V",
                                                "tea time", 3600));
    EXPECT_TRUE(JniHelper::callStaticVoidMethod(kWebViewClass, "gotoUrl", "(Ljava/lang/String;)V",
                                                static_cast<const char*>(nullptr)));
    ASSERT_EQ(JavaCallRecorder::calls().size(), 2u);
    // The int 3600 is recorded as a double, so widening to the signature's type takes place before
    // recording.
    EXPECT_EQ(std::get<double>(JavaCallRecorder::calls()[0].args[1]), 3600.0);
    // A null string is recorded as monostate, which keeps it apart from an empty string.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(JavaCallRecorder::calls()[1].args[0]));
}

TEST_F(JavaBridgeTest, WebViewAndNotificationCallsAreRecorded) {
    JniHelper::callStaticVoidMethod(kWebViewClass, "addWebView", "(IIII)V", 10, 20, 300, 400);
    JniHelper::callStaticVoidMethod(kWebViewClass, "updateURL", "(Ljava/lang/String;)V", "file:///a.html");
    JniHelper::callStaticVoidMethod(kWebViewClass, "removeWebView", "()V");
    JniHelper::callStaticVoidMethod(kNotificationClass, "cancelLocalNotification", "()V");
    const auto& calls = JavaCallRecorder::calls();
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].methodName, "addWebView");
    EXPECT_EQ(calls[0].args, (JniArgs{10, 20, 300, 400}));
    EXPECT_EQ(std::get<std::string>(calls[1].args[0]), "file:///a.html");
    EXPECT_EQ(calls[2].className, kWebViewClass);
    EXPECT_EQ(calls[3].className, kNotificationClass);

    // A class the application lacks: logged, nothing recorded, the caller goes on.
    JniHelper::unregisterClass(kWebViewClass);
    LogCapture logs;
    // The same call succeeded above, so this failure is due to the class being gone and not to its
    // method or signature.
    EXPECT_FALSE(JniHelper::callStaticVoidMethod(kWebViewClass, "removeWebView", "()V"));
    EXPECT_TRUE(logs.contains("error to get methodInfo"));
    EXPECT_EQ(JavaCallRecorder::calls().size(), 4u);
}

TEST_F(JavaBridgeTest, TextBitmapArrivesBeforeTheCallReturns) {
    TextBitmapCapture capture;
    ASSERT_TRUE(drawText("Bitmap", 0x33, 0, 0));
    ASSERT_TRUE(capture.received);
    ASSERT_GT(capture.width, 0);
    ASSERT_EQ(capture.pixels.size(), size_t(capture.width) * capture.height * 4);
    // Pixels are four bytes with alpha last, and colour is premultiplied, so it may not exceed
    // alpha. A half covered white pixel holds about 128 in both bytes, not 255 and 128.
    for (size_t i = 0; i < capture.pixels.size(); i += 4) ASSERT_LE(capture.pixels[i], capture.pixels[i + 3]);

    // Nothing to draw still answers, with an empty bitmap.
    capture.received = false;
    ASSERT_TRUE(drawText("", 0x33, 0, 0));
    EXPECT_TRUE(capture.received);
    EXPECT_EQ(capture.width, 0);
    EXPECT_TRUE(capture.pixels.empty());
}

TEST_F(JavaBridgeTest, AlignmentCodesPlaceTheText) {
    struct Case { int code; int column, row; };
    // The low digit of the code sets the horizontal place and the high digit the vertical one: 1
    // is left or top, 2 right or bottom, 3 the centre. So 0x31 means left column, middle row.
    for (Case c : {Case{0x11, 0, 0}, Case{0x13, 1, 0}, Case{0x33, 1, 1}, Case{0x22, 2, 2}, Case{0x31, 0, 1}}) {
        TextBitmapCapture capture;
        ASSERT_TRUE(drawText("Ag", c.code, 240, 120));
        ASSERT_EQ(capture.width, 240);
        ASSERT_EQ(capture.height, 120);
        // Sums for the average position of the inked pixels; an alpha of 64 or less is ignored as
        // faint edge.
        long sx = 0, sy = 0, n = 0;
        for (int y = 0; y < capture.height; ++y)
            for (int x = 0; x < capture.width; ++x)
                if (capture.pixels[(size_t(y) * capture.width + x) * 4 + 3] > 64) {
                    sx += x;
                    sy += y;
                    ++n;
                }
        ASSERT_GT(n, 0);
        // Maps the average to a third of the box, 0 to 2. An average x of 120 gives 120 * 3 / 240
        // = 1, the middle column, and one of 30 gives 0.
        EXPECT_EQ(int(sx / n) * 3 / 240, c.column) << std::hex << c.code;
        EXPECT_EQ(int(sy / n) * 3 / 120, c.row) << std::hex << c.code;
    }
}

TEST_F(JavaBridgeTest, ShadowOffsetComesWithItsYAxisDownwards) {
    struct Bitmap { int width, height; std::vector<uint8_t> pixels; };
    // The capture ends with the lambda, so its size and pixels are copied out.
    auto draw = [](bool shadow) {
        TextBitmapCapture capture;
        drawText("Hi", 0x11, 0, 0, shadow, 6); // 6 pixels down, as Java sees it
        return Bitmap{capture.width, capture.height, capture.pixels};
    };
    // Scans from the top for the first pixel with any alpha; -1 means a blank bitmap.
    auto firstInkedRow = [](const Bitmap& b) {
        for (int y = 0; y < b.height; ++y)
            for (int x = 0; x < b.width; ++x)
                if (b.pixels[(size_t(y) * b.width + x) * 4 + 3] > 0) return y;
        return -1;
    };
    Bitmap plain = draw(false), shadowed = draw(true);
    // The shadow adds rows below the text only.
    EXPECT_EQ(shadowed.height, plain.height + 6);
    EXPECT_EQ(firstInkedRow(shadowed), firstInkedRow(plain));
}

TEST_F(JavaBridgeTest, MissingDrawerLeavesTheReceiverUntouched) {
    JniHelper::unregisterClass(kTextBitmapClass);
    // The capture is ready to receive, so its unset flag shows that the failed call delivered
    // nothing, not even an empty bitmap.
    TextBitmapCapture capture;
    LogCapture logs;
    EXPECT_FALSE(drawText("x", 0x11, 0, 0));
    EXPECT_TRUE(logs.contains("error to get methodInfo"));
    EXPECT_FALSE(capture.received);
}

TEST_F(JavaBridgeTest, LinkSplitOverTwoLinesReportsTwoFragmentsWithTheSameTag) {
    const float scale = 2;
    TextRunStyle style;
    style.fontSize = 20 * scale;
    style.fontName = "DejaVu Sans";
    // Exactly wide enough, in pixels, for the words before "link", which pushes that word to the
    // second line and splits the link. The extra 1 makes up for the fraction cut off by int. The
    // style must match the size 40 that drawRich sends, or the break moves.
    const int width = int(TextLayout::measure("Tap this long", style)) + 1;
    RichLabelBitmapCapture capture;
    ASSERT_TRUE(drawRich("Tap [link tag=5 normal=#00000000 selected=#800000FF]this long link[/link] now", width,
                         scale, true));
    ASSERT_TRUE(capture.received);
    EXPECT_EQ(capture.resets, 1);
    ASSERT_EQ(capture.links.size(), 2u);
    const auto& a = capture.links[0];
    const auto& b = capture.links[1];
    EXPECT_EQ(a.tag, 5);
    EXPECT_EQ(b.tag, 5);
    EXPECT_EQ(a.normalColor, 0);
    // The top bit is set, so the stored int is negative; the cast compares the bits as written in
    // the markup.
    EXPECT_EQ(uint32_t(a.selectedColor), 0x800000FFu);
    // Points with the origin at the bottom left: the first fragment is on the upper line.
    EXPECT_NEAR(a.y, b.y + b.height, 0.01f);
    EXPECT_NEAR(b.y, 0, 0.01f);
    // The second fragment begins its line, while the first one stands behind "Tap " and so has an
    // x above 0.
    EXPECT_NEAR(b.x, 0, 0.01f);
    EXPECT_GT(a.x, 0);
    // Fragments are measured in points but width is in pixels, hence the division by the scale.
    EXPECT_LE(a.x + a.width, width / scale + 0.5f);
    EXPECT_GT(a.height, 20);
    EXPECT_LT(a.height, 30);
    // The stroke's padding, in pixels; the text area is the bitmap less the padding.
    EXPECT_EQ(capture.paddingX, 5);
    EXPECT_EQ(capture.paddingY, 5);
    // Five pixels of padding on both sides make 10; the same 10 come off the height below before
    // it is compared with two line heights turned from points into pixels.
    EXPECT_EQ(capture.width, width + 10);
    EXPECT_NEAR(capture.height - 10, (a.height + b.height) * scale, 1.0f);
}

TEST_F(JavaBridgeTest, MalformedMarkupIsRefusedWithAnEmptyBitmap) {
    RichLabelBitmapCapture capture;
    // A link planted beforehand shows that refused markup also clears what an earlier bitmap left.
    capture.links.push_back({1, 1, 1, 0, 0, 1, 1});
    LogCapture logs;
    // The call itself succeeds although the markup is refused: the refusal shows in the log and in
    // the empty bitmap, not in the return value.
    ASSERT_TRUE(drawRich("[link tag=1]never closed", 0, 1));
    EXPECT_TRUE(logs.contains("RichLabelBitmap: refusing markup"));
    EXPECT_EQ(capture.resets, 1);
    EXPECT_TRUE(capture.links.empty());
    EXPECT_TRUE(capture.received);
    EXPECT_EQ(capture.width, 0);
    EXPECT_TRUE(capture.pixels.empty());
}

namespace {
// Counts the callbacks as well as keeping the text, so a second answer to one dialog would be
// noticed. The dialog holds a plain pointer to it, so it must outlive the request.
struct DialogResult {
    int calls = 0;
    std::string text;
};
// The text is copied into a std::string, so the result does not depend on how long the dialog
// keeps its buffer.
void onDialog(const char* text, void* ctx) {
    auto* r = static_cast<DialogResult*>(ctx);
    ++r->calls;
    r->text = text;
}
} // namespace

TEST_F(JavaBridgeTest, DialogAnswersFromTheQueueOnALaterFrame) {
    EditTextDialog* dialog = EditTextDialog::getInstance();
    DialogResult result;
    // An answer may be queued before a dialog opens; it waits there until a frame delivers it.
    dialog->pushAnswer("first answer");
    showEditTextDialogJNI("Name", "old", 6, 4, 1, -1, &onDialog, &result);
    EXPECT_TRUE(dialog->isShowing());
    EXPECT_EQ(dialog->lastRequest().title, "Name");
    EXPECT_EQ(dialog->lastRequest().inputMode, 6);
    EXPECT_EQ(result.calls, 0); // never from inside the call that opened it
    step();
    EXPECT_EQ(result.calls, 1);
    EXPECT_EQ(result.text, "first answer");
    EXPECT_FALSE(dialog->isShowing());

    // Without an answer the dialog stays open until the host types one.
    showEditTextDialogJNI("Name", "old", 6, 4, 1, 4, &onDialog, &result);
    step(3);
    EXPECT_EQ(result.calls, 1);
    dialog->pushAnswer("\u4e2d\u6587\u8f93\u5165\u6cd5"); // five characters, fifteen bytes
    step();
    EXPECT_EQ(result.calls, 2);
    // Four characters are twelve bytes here. A limit counted in bytes would have cut into the
    // second character.
    EXPECT_EQ(result.text, "\u4e2d\u6587\u8f93\u5165"); // cut to the maximum length in characters

    // Cancelling hands back the text the dialog opened with.
    showEditTextDialogJNI("Name", "kept", 6, 4, 1, -1, &onDialog, &result);
    dialog->pushCancel();
    step();
    EXPECT_EQ(result.calls, 3);
    EXPECT_EQ(result.text, "kept");
    // Further frames must not deliver the cancelled dialog's answer again.
    step(2);
    EXPECT_EQ(result.calls, 3);
}

TEST_F(JavaBridgeTest, EllipsisShortensToTheWidth) {
    EXPECT_EQ(getStringWithEllipsisJni("short", 500, 20), "short");
    std::string cut = getStringWithEllipsisJni("a rather long line of text that will not fit", 120, 20);
    // Guards the substr below and asks for at least one character in front of the dots.
    ASSERT_GE(cut.size(), 4u);
    EXPECT_EQ(cut.substr(cut.size() - 3), "...");
    EXPECT_EQ(cut.compare(0, 3, "a r"), 0);
    TextRunStyle style;
    style.fontSize = 20;
    EXPECT_LE(TextLayout::measure(cut, style), 120);
    // The lower bound catches a cut that throws away far more text than the width of 120 requires.
    EXPECT_GT(TextLayout::measure(cut, style), 80);
    EXPECT_EQ(getStringWithEllipsisJni(nullptr, 100, 20), "");
}
