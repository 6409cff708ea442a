/*
 * Checks what WebView, NotifcationHelper and VideoView send to the Java side on a desktop build. A
 * call made from Lua or C++ goes through JniHelper to a registered desktop class, which leaves a
 * typed entry in JavaCallRecorder and a "java call" line in the log. The tests compare these with
 * the expected method, signature and arguments. The class registry and the recorder are global, so
 * the fixture sets both up afresh around each test.
 */
#include "GLFixture.h"
#include "LogCapture.h"
#include "ScriptEval.h"
#include "app/AppDelegate.h"
#include "Extends/notifcation/NotifcationHelper.h"
#include "Extends/webview/VideoView.h"
#include "Extends/webview/WebView.h"
#include "engine/java/DesktopJava.h"
#include "engine/java/JavaCallRecorder.h"
#include "engine/java/JavaClasses.h"
#include "engine/java/JniHelper.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/script/LuaEngine.h"
#include "engine/view/GLView.h"
#include "lua/Lua_extends.h"

#include <string>
#include <vector>

using namespace engine;
using namespace engine::java;
using testing_support::LogCapture;

namespace {

class BridgeTest : public testing_support::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        registerDesktopJavaClasses();
        JavaCallRecorder::clear();
        ScriptEngineManager::getInstance()->removeScriptEngine();
        Lua_extends::init_lua_extends();
        lua = ScriptEngineManager::getInstance()->getScriptEngine();
        ASSERT_NE(lua, nullptr);
    }
    void TearDown() override {
        // One test unregisters classes, so they are registered again here for whatever runs next.
        registerDesktopJavaClasses();
        JavaCallRecorder::clear();
        GLTest::TearDown();
    }
    std::string eval(const std::string& code) { return testing_support::evalScript(lua, code); }
    // Every recorded call as "method(args)" with the log's argument forms.
    std::vector<std::string> recorded(const LogCapture& log) {
        std::vector<std::string> lines;
        // The prefix "java call " is 10 characters long, which is what substr(10) removes; rfind
        // with position 0 matches only at the start of the line.
        for (auto& l : log.lines)
            if (l.rfind("java call ", 0) == 0) lines.push_back(l.substr(10));
        return lines;
    }
    LuaEngine* lua = nullptr;
};

TEST_F(BridgeTest, ScriptsDriveTheJavaSideWithTheContractsSignatures) {
    LogCapture log;
    // Calls with no Java counterpart, such as scrollEnabled or setRequestListener, must run
    // without error and leave no entry. Evaluating JavaScript returns an empty string, not nil.
    EXPECT_EQ(eval(R"(
        local w = WebView:getInstance()
        w:addWebViewPixel(1, 2, 300, 400)
        w:setVisible(1)
        w:setBackgroundColor(255)
        w:setBackgroundResource("bg.png")   -- no effect here
        w:setBackgroundResource(7)          -- the text form takes numbers first: no effect either
        w:gotoURL("https://example.org/a b")
        w:removeWebView()
        w:scrollEnabled(true) w:clearHTTPHeaderField() w:setKeyValueforHTTPHeaderField("k", "v")
        w:setRequestListener(function() end)
        assert(w:stringByEvaluatingJavaScriptFromString("1+1") == "")
        NotifcationHelper:localNotification(90, "wake")
        NotifcationHelper:cancelLocalNotification()
        result = "ok"
    )"), "ok");
    const char* web = "com/vesk/webview/VeskWebView.";
    // The signatures are JNI descriptors: (IIII)V takes four ints and returns nothing. The script
    // passes delay and then text to localNotification, but the Java method takes the text first
    // and the delay as a double.
    std::vector<std::string> expected = {
        std::string(web) + "addWebView(IIII)V(1, 2, 300, 400)",
        std::string(web) + "setVisible(I)V(1)",
        std::string(web) + "setBackgroundColor(I)V(255)",
        std::string(web) + "gotoUrl(Ljava/lang/String;)V(\"https://example.org/a b\")",
        std::string(web) + "removeWebView()V()",
        "com/vesk/push/NotificationHelp.localNotification(Ljava/lang/String;D)V(\"wake\", 90)",
        "com/vesk/push/NotificationHelp.cancelLocalNotification()V()",
    };
    EXPECT_EQ(recorded(log), expected);
    // The size is asserted first because entry 5, the notification, is indexed next. The log
    // prints just 90, so the typed record is what proves that a double was passed.
    ASSERT_EQ(JavaCallRecorder::calls().size(), expected.size());
    const JavaCallRecorder::Call& note = JavaCallRecorder::calls()[5];
    ASSERT_EQ(note.args.size(), 2u);
    EXPECT_EQ(std::get<std::string>(note.args[0]), "wake");
    EXPECT_EQ(std::get<double>(note.args[1]), 90.0);
    // The native form takes the number directly too.
    elf::WebView::getInstance()->setBackgroundResource(12);
    EXPECT_EQ(recorded(log).back(), std::string(web) + "setBackgroundResource(I)V(12)");
}

TEST_F(BridgeTest, LogicalRectanglesLandOnTheLetterboxedPixels) {
    LogCapture log;
    useFrame(1920, 1080);
    // ShowAll takes the smaller of 1920 / 960 = 2 and 1080 / 640 = 1.6875. The picture is then
    // 1620 pixels wide, which leaves 300 for the two bars.
    view()->setDesignResolutionSize(960, 640, ResolutionPolicy::ShowAll); // 1.6875, bars of 150 px left and right
    elf::WebView::getInstance()->addWebViewLogic(10.5f, 20.5f, 100, 50);
    useFrame(960, 640);
    elf::WebView::getInstance()->addWebViewLogic(10.5f, 20.5f, 100, 50);
    // x is 150 + 10.5 * 1.6875 = 167.7, y is 34.6, the width 168.75 and the height 84.4, each
    // truncated. At 960 x 640 the scale is 1 with no bars, so only the halves are cut off.
    std::vector<std::string> expected = {"com/vesk/webview/VeskWebView.addWebView(IIII)V(167, 34, 168, 84)",
                                         "com/vesk/webview/VeskWebView.addWebView(IIII)V(10, 20, 100, 50)"};
    EXPECT_EQ(recorded(log), expected);
}

TEST_F(BridgeTest, FileAddressesResolveToAFileOrToTheApplicationAssets) {
    LogCapture log;
    elf::WebView* w = elf::WebView::getInstance();
    // A file address is looked up through FileUtils: a hit becomes the full path, a miss is
    // pointed at the Android assets with its relative path kept. Other schemes pass unchanged.
    w->updateURL("file://elf/web/help.html");
    w->updateURL("file://pages/only-in-assets.html");
    w->updateURL("https://example.org/");
    w->updateURL(nullptr);
    std::string full = FileUtils::getInstance()->fullPathForFilename("elf/web/help.html");
    // Makes sure the page really was found, since the expected address is built from the same
    // lookup.
    ASSERT_NE(full.find("tests/fixtures/elf/web/help.html"), std::string::npos);
    std::vector<std::string> urls;
    for (auto& c : JavaCallRecorder::calls()) urls.push_back(std::get<std::string>(c.args[0]));
    std::vector<std::string> expected = {"file://" + full, "file:///android_asset/pages/only-in-assets.html",
                                         "https://example.org/"};
    EXPECT_EQ(urls, expected);
    EXPECT_TRUE(log.contains("real url file:///android_asset/pages/only-in-assets.html"));
    // Three lines for four calls: the null address is dropped before anything is logged or sent.
    EXPECT_EQ(log.count("real url "), 3);
}

TEST_F(BridgeTest, AMissingJavaClassLogsAndReturns) {
    LogCapture log;
    // Without its class a call finds no method, logs that and returns, so the script still reaches
    // its last statement. Each of the two calls logs once.
    JniHelper::unregisterClass(kWebViewClass);
    JniHelper::unregisterClass(kNotificationClass);
    EXPECT_EQ(eval("WebView:getInstance():setVisible(0) NotifcationHelper:localNotification(5, 'x') result = 'back'"),
              "back");
    EXPECT_EQ(log.count("error to get methodInfo"), 2);
    EXPECT_TRUE(JavaCallRecorder::calls().empty());
}

// Counts entries into the game instead of starting it.
class CountingApp : public elf::AppDelegate {
public:
    void enterGame() override { ++entered; }
    int entered = 0;
};

TEST_F(BridgeTest, TheEndOfTheIntroVideoEntersTheGameOnce) {
    CountingApp app;
    elf::VideoView* video = elf::VideoView::getInstance();
    // The view only borrows the listener, and app lives on the stack, so the pointer must be
    // cleared before the test returns; playEnd does that.
    video->setListener(&app);
    UserDefault::getInstance()->setBoolForKey("CGPlayed", false);
    // Every other operation of the player does nothing here.
    video->initWithFrame(0, 0, 10, 10);
    video->play("intro.mp4");
    video->pause();
    video->resume();
    EXPECT_EQ(app.entered, 0);
    // Ending the video enters the game, stores the CGPlayed flag and removes the listener, so a
    // second end has nobody to notify.
    video->getListener()->playEnd();
    EXPECT_EQ(app.entered, 1);
    EXPECT_EQ(video->getListener(), nullptr);
    EXPECT_TRUE(UserDefault::getInstance()->getBoolForKey("CGPlayed", false));
    // The flag is stored on disk, so it is set back and flushed to keep it from carrying over into
    // the next run.
    UserDefault::getInstance()->setBoolForKey("CGPlayed", false);
    UserDefault::getInstance()->flush();
}

} // namespace
