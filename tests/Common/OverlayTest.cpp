#include "ControllerFixture.h"
#include "Common/VeskController/VeskShieldLayer.h"
#include "engine/input/TouchDispatcher.h"
#include <map>
#include <string>
#include <vector>

using controller_testing::ControllerTest;
using namespace VESK;

namespace {

// Overlays that write their enabled state into a shared record.
std::map<std::string, bool>* gEnabled = nullptr;

template <class Base>
class Recorded : public Base {
public:
    explicit Recorded(std::string name) : _name(std::move(name)) { this->init(); }
    void setEnabled(bool enabled) override { (*gEnabled)[_name] = enabled; }

private:
    std::string _name;
};

class OverlayTest : public ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        gEnabled = &enabled;
        ASSERT_TRUE(run(R"(
            VeskCore:registerLuaController("Screen", function(c)
                c:registerScriptHandler(function(state, flag)
                    if state == tSetEnabled then screenEnabled = flag end
                    return 0
                end)
            end)
            screenEnabled = true
        )"));
        manager->push("Screen");
    }
    void TearDown() override {
        ControllerTest::TearDown();
        gEnabled = nullptr;
    }
    template <class T>
    T* make(const std::string& name) {
        auto* o = engine::autoreleased(new Recorded<T>(name));
        enabled[name] = true;
        return o;
    }
    std::string state() {
        std::string s = eval("result = tostring(screenEnabled)") == "true" ? "S" : "s";
        for (auto& e : enabled) s += " " + (e.second ? e.first : "-" + e.first);
        return s;
    }
    std::map<std::string, bool> enabled;
};

} // namespace

TEST_F(OverlayTest, ShowingAndHidingEnablesWhatLiesBelow) {
    VeskMenu* menu = make<VeskMenu>("M");
    VeskDialog* d1 = make<VeskDialog>("D1");
    VeskDialog* d2 = make<VeskDialog>("D2");
    VeskGuideDialog* guide = make<VeskGuideDialog>("G");
    VeskAnnouncementDialog* notice = make<VeskAnnouncementDialog>("N");
    struct Step {
        std::function<void()> action;
        const char* after; // S/s = the controller enabled or not, -X = X disabled
    } steps[] = {
        {[&] { menu->show(); }, "S D1 D2 G M N"},
        {[&] { guide->show(); }, "S D1 D2 G M N"},
        {[&] { d1->show(); }, "s D1 D2 G -M N"},
        {[&] { d2->show(); }, "s -D1 D2 G -M N"},
        {[&] { d2->hide(); }, "s D1 D2 G -M N"},
        {[&] { notice->show(); }, "s -D1 D2 -G -M N"},
        {[&] { d1->hide(); }, "s -D1 D2 -G -M N"},
        {[&] { d1->show(); }, "s -D1 D2 -G -M N"},
        {[&] { notice->hide(); }, "s -D1 D2 G -M N"}, // a listed dialog keeps everything disabled
        {[&] { d1->hide(); }, "S -D1 D2 G M N"},
    };
    int i = 0;
    for (auto& s : steps) {
        SCOPED_TRACE(i++);
        s.action();
        EXPECT_EQ(state(), s.after);
    }
    EXPECT_EQ(menu->getParent() != nullptr, true);
    EXPECT_EQ(manager->getMenuInstances()->count(), 1u);
    EXPECT_FALSE(manager->hasDialog());
    EXPECT_FALSE(manager->hasAnnouncement());
}

TEST_F(OverlayTest, DuplicateAndUnlistedShowsAndHidesOnlyLog) {
    testing_support::LogCapture log;
    VeskMenu* menu = make<VeskMenu>("M");
    VeskDialog* dialog = make<VeskDialog>("D");
    VeskGuideDialog* guide = make<VeskGuideDialog>("G");
    VeskAnnouncementDialog* notice = make<VeskAnnouncementDialog>("N");
    menu->hide();
    dialog->hide();
    guide->hide();
    notice->hide();
    menu->show();
    menu->show();
    dialog->show();
    dialog->show();
    guide->show();
    guide->show();
    notice->show();
    notice->show();
    for (const char* line : {"no this menu", "no this dialog", "no this guide", "no this announcement",
                             "menu has already show", "dialog has already show", "guide has already show",
                             "announcement has already show"})
        EXPECT_EQ(log.count(line), 1) << line;
    EXPECT_EQ(manager->getDialogInstances()->count(), 1u);
    EXPECT_EQ(dialog->getParent()->getZOrder(), 200);
    EXPECT_EQ(guide->getParent()->getZOrder(), 300);
    EXPECT_EQ(notice->getParent()->getZOrder(), 400);
    EXPECT_EQ(menu->getParent()->getZOrder(), 100);
    EXPECT_EQ(manager->getControllerLayer()->getZOrder(), 0);
}

namespace {
class HidesOnConfirm : public engine::Ref {
public:
    bool confirmed(void*) {
        dialog->hide();
        return true;
    }
    VeskDialog* dialog = nullptr;
};
} // namespace

TEST_F(OverlayTest, AConfirmThatHidesTheDialogDoesNotFreeItUnderneath) {
    testing_support::LogCapture log;
    {
        engine::RefPtr<HidesOnConfirm> target(engine::autoreleased(new HidesOnConfirm()));
        VeskDialog* dialog = VeskDialog::createDialog();
        target->dialog = dialog;
        dialog->setConfirmCallback(target.get(), static_cast<VeskDialogCallback>(&HidesOnConfirm::confirmed));
        dialog->show();
        engine::PoolManager::getInstance()->getCurrentPool()->clear(); // only the manager holds it now
        dialog->confirmClicked(nullptr);
    }
    EXPECT_EQ(log.count("no this dialog"), 1) << "the second hide finds it gone";
    EXPECT_EQ(log.count("dialog dealloc"), 1);
    VeskDialog* plain = VeskDialog::createDialog();
    plain->show();
    plain->cancelClicked(nullptr); // no callback: just hides
    EXPECT_FALSE(manager->hasDialog());
}

TEST_F(OverlayTest, MenusAndDialogsFromScripts) {
    testing_support::LogCapture log;
    ASSERT_TRUE(run(R"(
        local menu = VeskMenu:createMenu()
        local dialog = VeskDialog:createDialog()
        menu:show()
        dialog:show()
        afterShow = tostring(screenEnabled) .. "," .. tostring(VeskControllerManager:getInstance():hasDialog())
        dialog:confirmClicked(nil)
        menu:hide()
        afterHide = tostring(screenEnabled) .. "," .. tostring(VeskControllerManager:getInstance():hasDialog())
    )"));
    EXPECT_EQ(eval("result = afterShow"), "false,true");
    EXPECT_EQ(eval("result = afterHide"), "true,false");
    engine::PoolManager::getInstance()->getCurrentPool()->clear();
    EXPECT_EQ(log.count("menu dealloc"), 1);
    EXPECT_EQ(log.count("dialog dealloc"), 1);
}

TEST_F(OverlayTest, IndicatorCountsShowsAndSpins) {
    testing_support::LogCapture log;
    VeskIndicator* ind = VeskIndicator::getInstance();
    ind->initWith(engine::Point(240, 160), static_cast<engine::Animation*>(nullptr));
    engine::TouchDispatcher* touches = engine::Director::getInstance()->getTouchDispatcher();
    struct Step {
        std::function<void()> action;
        int count;
        bool shown;
    } steps[] = {
        {[&] { ind->showIndicator(); }, 1, true},      {[&] { ind->showIndicator(); }, 2, true},
        {[&] { ind->hideIndicator(); }, 1, true},      {[&] { ind->hideIndicator(); }, 0, false},
        {[&] { ind->showWithOutCount(); }, 0, true},   {[&] { ind->hideWithOutCount(); }, 0, false},
    };
    int i = 0;
    for (auto& s : steps) {
        SCOPED_TRACE(i++);
        s.action();
        EXPECT_EQ(ind->getShowCount(), s.count);
        EXPECT_EQ(ind->getOverlay()->getParent() != nullptr, s.shown);
        EXPECT_EQ(touches->isDispatchEvents(), !s.shown);
    }
    EXPECT_EQ(log.count("showCount 0"), 2);
    ind->showIndicator();
    EXPECT_EQ(ind->getOverlay()->getParent(), engine::Director::getInstance()->getRunningScene());
    EXPECT_EQ(ind->getOverlay()->getZOrder(), 2147483647);
    EXPECT_EQ(ind->getOverlay()->getOpacity(), 50);
    ASSERT_NE(ind->getSpinner(), nullptr);
    EXPECT_NE(ind->getSpinner()->getActionByTag(VeskIndicator::kSpinnerActionTag), nullptr);
    float before = ind->getSpinner()->getRotation();
    step(30);
    EXPECT_NEAR(ind->getSpinner()->getRotation() - before, 180, 8);
    ind->hideIndicator();
    EXPECT_EQ(ind->getSpinner()->getActionByTag(VeskIndicator::kSpinnerActionTag), nullptr);
    EXPECT_TRUE(touches->isDispatchEvents());
}
