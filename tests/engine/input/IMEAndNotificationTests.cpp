/*
 * Checks how typed text and keyboard events are routed to input delegates, and how named
 * notifications reach their observers. Field delegates log what the shared dispatcher tells them
 * and keep the text they are given, which goes only to the attached one. Observers and lambdas log
 * each notification they hear, so one comparison covers both who was called and in what order. The
 * dispatcher and the notification centre are shared between tests, so each test must leave none of
 * its delegates, observers or hooks behind.
 */
#include "engine/base/AutoreleasePool.h"
#include "engine/scene/NotificationCenter.h"
#include "engine/base/String.h"
#include "engine/input/IMEDispatcher.h"
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

using Log = std::vector<std::string>;

// Constructing a field is enough to register it with the dispatcher; the tests never add one by
// hand. The log is borrowed, so it must outlive the field.
class Field : public IMEDelegate {
public:
    Field(std::string name, Log* log) : name(std::move(name)), log(log) {}
    bool canAttachWithIME() override { return allowAttach; }
    bool canDetachWithIME() override { return allowDetach; }
    void didAttachWithIME() override { log->push_back(name + ":attached"); }
    void didDetachWithIME() override { log->push_back(name + ":detached"); }
    // Takes exactly len bytes and does not look for a terminator, so "yo!" with a length of 2
    // stores "yo".
    void insertText(const char* t, int len) override { text.append(t, size_t(len)); }
    void deleteBackward() override {
        // Calling pop_back on an empty string is undefined, so a backspace in an empty field does
        // nothing. One byte goes per call, which is one character for the plain ASCII used here.
        if (!text.empty()) text.pop_back();
    }
    const char* getContentText() override { return text.c_str(); }
    void keyboardWillShow(IMEKeyboardNotificationInfo& i) override { note("willShow", i); }
    void keyboardDidShow(IMEKeyboardNotificationInfo& i) override { note("didShow", i); }
    void keyboardWillHide(IMEKeyboardNotificationInfo& i) override { note("willHide", i); }
    void keyboardDidHide(IMEKeyboardNotificationInfo& i) override { note("didHide", i); }

    std::string name, text;
    Log* log;
    bool allowAttach = true, allowDetach = true;

private:
    void note(const char* what, IMEKeyboardNotificationInfo& i) {
        // The height is cut to an integer and std::to_string prints six decimals, so 216 and 0.25
        // become "216/0.250000".
        log->push_back(name + ":" + what + ":" + std::to_string(int(i.end.size.height)) + "/" +
                       std::to_string(i.duration));
    }
};

IMEDispatcher* ime() { return IMEDispatcher::sharedDispatcher(); }

TEST(IMEDispatcherTest, OneDelegateAttachedAtATimeAndTextGoesToIt) {
    Log log;
    Field a("a", &log), b("b", &log);
    EXPECT_TRUE(a.attachWithIME());
    ime()->dispatchInsertText("hi", 2);
    EXPECT_TRUE(b.attachWithIME()); // detaches a first
    ime()->dispatchInsertText("yo!", 2);
    // The field holds "yo" at this point, so one backspace leaves "y" and does not touch the text
    // of a.
    ime()->dispatchDeleteBackward();
    EXPECT_EQ(a.text, "hi");
    EXPECT_EQ(b.text, "y");
    EXPECT_STREQ(ime()->getContentText(), "y");
    EXPECT_EQ(log, (Log{"a:attached", "a:detached", "b:attached"}));
    EXPECT_TRUE(b.detachWithIME());
    EXPECT_STREQ(ime()->getContentText(), "");
    // With nobody attached, inserted text is dropped; it must not fall back to the last field.
    ime()->dispatchInsertText("lost", 4);
    EXPECT_EQ(b.text, "y");
}

// A switch needs two consents: canAttachWithIME of the newcomer and canDetachWithIME of the
// current holder. If either refuses, the attachment stays as it was.
TEST(IMEDispatcherTest, DelegatesCanRefuseToAttachOrDetach) {
    Log log;
    Field a("a", &log), b("b", &log);
    a.allowAttach = false;
    EXPECT_FALSE(a.attachWithIME());
    a.allowAttach = true;
    ASSERT_TRUE(a.attachWithIME());
    a.allowDetach = false;
    EXPECT_FALSE(b.attachWithIME()); // a will not let go
    EXPECT_FALSE(a.detachWithIME());
    EXPECT_EQ(ime()->getAttachedDelegate(), &a);
    EXPECT_FALSE(b.detachWithIME()); // not attached
    // Consent is given again so that a can be detached and the shared dispatcher ends the test
    // with nobody attached.
    a.allowDetach = true;
    EXPECT_TRUE(a.detachWithIME());
}

// Neither field is attached, yet both hear the events, in the order they were created. Since b is
// destroyed between the show and hide pairs, only a hears the hiding.
TEST(IMEDispatcherTest, KeyboardNotificationsReachEveryDelegate) {
    Log log;
    Field a("a", &log);
    IMEKeyboardNotificationInfo info;
    info.end = Rect(0, 0, 320, 216);
    info.duration = 0.25f;
    {
        Field b("b", &log);
        ime()->dispatchKeyboardWillShow(info);
        ime()->dispatchKeyboardDidShow(info);
    }
    ime()->dispatchKeyboardWillHide(info);
    ime()->dispatchKeyboardDidHide(info);
    EXPECT_EQ(log, (Log{"a:willShow:216/0.250000", "b:willShow:216/0.250000", "a:didShow:216/0.250000",
                        "b:didShow:216/0.250000", "a:willHide:216/0.250000", "a:didHide:216/0.250000"}));
}

TEST(IMEDispatcherTest, DestroyedDelegateIsForgottenEvenWhenAttached) {
    Log log;
    {
        Field a("a", &log);
        ASSERT_TRUE(a.attachWithIME());
        EXPECT_TRUE(ime()->hasDelegate(&a));
    }
    EXPECT_EQ(ime()->getAttachedDelegate(), nullptr);
    // These calls would go through a dangling pointer if the destroyed field were still attached;
    // getting past them is the check.
    ime()->dispatchInsertText("x", 1);
    ime()->dispatchDeleteBackward();
}

// ------------------------------------------------------------------ notifications

class Observer : public Ref {
public:
    explicit Observer(Log* log) : log(log) {}
    void onPing(Ref* obj) {
        // A dynamic_cast of null gives null, so a post without an object is logged as "-", as is
        // one whose object is not a String.
        auto* s = dynamic_cast<String*>(obj);
        log->push_back(std::string("ping:") + (s ? s->getCString() : "-"));
    }
    Log* log;
};

class NotificationTest : public ::testing::Test {
protected:
    void TearDown() override {
        // The centre outlives the fixture, and its lambdas capture this. They have to go before
        // the log and the observers are destroyed.
        NotificationCenter::getInstance()->removeAllObservers(&o1);
        NotificationCenter::getInstance()->removeAllObservers(&o2);
        PoolManager::getInstance()->getCurrentPool()->clear();
    }
    NotificationCenter* nc() { return NotificationCenter::getInstance(); }
    Log log;
    // Both observers keep the address of log, which is declared first and so is destroyed after
    // them.
    Observer o1{&log}, o2{&log};
};

TEST_F(NotificationTest, PostReachesObserversOfThatNameInOrder) {
    nc()->addObserver(&o1, callfuncO_selector(Observer::onPing), "ping", nullptr);
    // For a lambda, the target passed along is what later removal calls match, so o2 stands for
    // both of its lambdas.
    nc()->addObserver(&o2, [this](Ref*) { log.push_back("o2"); }, "ping", nullptr);
    nc()->addObserver(&o2, [this](Ref*) { log.push_back("other"); }, "pong", nullptr);
    nc()->addObserver(&o1, callfuncO_selector(Observer::onPing), "ping", nullptr); // again: ignored
    nc()->postNotification("ping", String::create("x"));
    EXPECT_EQ(log, (Log{"ping:x", "o2"}));
    nc()->removeObserver(&o1, "ping");
    log.clear();
    nc()->postNotification("ping");
    EXPECT_EQ(log, (Log{"o2"}));
    // One registration for "ping" and one for "pong" make 2.
    EXPECT_EQ(nc()->removeAllObservers(&o2), 2);
}

TEST_F(NotificationTest, ObjectFiltersWhatAnObserverHears) {
    RefPtr<String> mine(String::create("mine")), theirs(String::create("theirs"));
    nc()->addObserver(&o1, callfuncO_selector(Observer::onPing), "ping", mine);
    nc()->postNotification("ping", theirs);
    nc()->postNotification("ping", mine);
    nc()->postNotification("ping"); // no object: everyone hears it
    EXPECT_EQ(log, (Log{"ping:mine", "ping:-"}));
}

// Removal takes effect within the running post: o2 is next in line but is skipped the first time
// already. On the second post o1 removes an observer that is already gone, which must do no harm.
TEST_F(NotificationTest, ObserversMayRemoveEachOtherWhilePosting) {
    nc()->addObserver(&o1, [this](Ref*) {
        log.push_back("o1");
        nc()->removeObserver(&o2, "ping");
    }, "ping", nullptr);
    nc()->addObserver(&o2, [this](Ref*) { log.push_back("o2"); }, "ping", nullptr);
    nc()->postNotification("ping");
    nc()->postNotification("ping");
    EXPECT_EQ(log, (Log{"o1", "o1"}));
}

TEST_F(NotificationTest, ScriptObserversGoThroughTheHookAndOwnTheirHandler) {
    // Being static, the list can be used by the hook lambda without a capture. It also survives a
    // repeated run of the test, hence the clear.
    static std::vector<std::pair<int, std::string>> calls;
    calls.clear();
    NotificationCenter::setScriptHook([](int h, const char* name, Ref*) { calls.emplace_back(h, name); });
    nc()->registerScriptObserver(&o1, 42, "ping");
    EXPECT_EQ(nc()->getObserverHandlerByName("ping"), 42);
    nc()->postNotification("ping");
    nc()->unregisterScriptObserver(&o1, "ping");
    nc()->postNotification("ping");
    // The hook belongs to the class, not to one test, so it is taken out before the checks; a
    // failed ASSERT returns early and would skip it otherwise.
    NotificationCenter::setScriptHook(nullptr);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], (std::pair<int, std::string>{42, "ping"}));
    // A handler number of 0 means that no script observer is registered under the name.
    EXPECT_EQ(nc()->getObserverHandlerByName("ping"), 0);
}

TEST_F(NotificationTest, NullNamesDoNothing) {
    nc()->addObserver(&o1, callfuncO_selector(Observer::onPing), nullptr, nullptr);
    nc()->postNotification(nullptr);
    nc()->removeObserver(&o1, nullptr);
    // A count of 0 proves that the call with a null name registered nothing.
    EXPECT_EQ(nc()->removeAllObservers(&o1), 0);
}

} // namespace
