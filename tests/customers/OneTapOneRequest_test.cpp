/*
 * Runs three server-changing actions on the homeowner maintenance screens: confirming the pop-up
 * editor, finishing the progress chooser, and confirming the new-compound card. Each SubmitAction
 * pairs a label and an expected request with a setup step, a tap and a provider for the view to
 * watch. SubmitTaps checks every action twice, once with each of two server messages, and settles
 * time through the fixture. Between actions the navigation stack is popped to its root, so each
 * setup starts from a fresh screen.
 */
#include "CustomerEditFixture.h"
#include "NoPlaceSearchCity.h"

#include "customers/OVCreateGardenView.h"
#include "customers/OVCustomerEditProgressVC.h"
#include "customers/OVLocationChooseVC.h"
#include "platform/ui/Window.h"
#include "support/FakeMapService.h"
#include "support/FakePositionSource.h"
#include "support/SubmitTaps.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using orvotest::ok;
using orvotest::SubmitAction;

namespace {

// Every action of the homeowner maintenance screens that changes the server, refused once and then tapped
// in a hurry.
class CustomerSubmits : public customertest::CustomerEditFixture {
protected:
    // Opens the customer editor, taps the floor row and types a building number, leaving the
    // pop-up editor open with text to submit.
    void openEditor() {
        edit = open();
        // ASSERT_NO_FATAL_FAILURE returns from this helper if tapRow failed, so the typing step
        // never runs on a missing row.
        ASSERT_NO_FATAL_FAILURE(tapRow(edit, T::kFloor));
        typeInEditor(edit, u"7号楼"_s);
    }
    void openProgressChooser() {
        edit = open();
        ASSERT_NO_FATAL_FAILURE(tapRow(edit, T::kProgress));
        ASSERT_NE(top<OVCustomerEditProgressVC>(), nullptr);
    }
    void openNewCompoundCard() {
        // The reverse-geocoding answer is queued before the chooser exists, so it is ready for the
        // position fix given below.
        map.replyReverseGeocoding(
            {{"status", 0},
             {"result", QJsonObject{{"formatted_address", u"新路1号"_s},
                                    {"addressComponent", QJsonObject{{"city", u"上海市"_s}}}}}});
        auto *chooser = new OVLocationChooseVC;
        chooser->chooseType = 1;
        compound = push(chooser);
        // The chooser must already have asked for a position; latest() is null if it has not.
        ASSERT_NE(orvotest::FakePositionSource::latest(), nullptr);
        orvotest::FakePositionSource::latest()->fix(31.2, 121.5);
        // Waits until the fix and the queued geocoding answer have filled the chosen place; only
        // then does tapping 完成 open the create card.
        ASSERT_TRUE(waitFor([&] { return compound->currentPoiInfo.has_value(); }));
        settle(1);
        ui.tap(u"完成"_s);
        settle(1);
        ASSERT_NE(compound->createGardenView, nullptr);
    }
    // View provider for the first two actions, which watch the whole window.
    platform::View *keyWindow() const { return window.get(); }

    orvotest::FakePositionSource::Installer positions;
    orvotest::FakeMapService map;
    customertest::NoPlaceSearchCity noCity{kAccount};
    // QPointer goes null once the screen is destroyed, which the third action's view provider
    // checks after popToRoot.
    QPointer<OVCustomerEditVC> edit;
    QPointer<OVLocationChooseVC> compound;
};

TEST_F(CustomerSubmits, OneTapOneRequest) {
    // The third action also carries its own successful answer, an object with id 4321, for the
    // compound-add call.
    const SubmitAction actions[] = {
        {"pop-up editor 确定", customertest::kSetOwnerInfo, [&] { openEditor(); },
         [&] { ui.tap(edit->editInputView->doneButton); }, [&] { return keyWindow(); }},
        {"progress chooser 完成", customertest::kSetOwnerInfo, [&] { openProgressChooser(); },
         [&] { ui.tap(u"完成"_s); }, [&] { return keyWindow(); }},
        {"新增小区 确定", u"harlo.erp.xiaoqu.add"_s, [&] { openNewCompoundCard(); },
         [&] { ui.tap(u"确定"_s); }, [&] { return compound ? compound->view() : nullptr; },
         ok(QJsonObject{{"id", 4321}})},
    };
    // SubmitTaps is given the fake server and a way to advance time by settling the fixture.
    orvotest::SubmitTaps taps(server, [&](double seconds) { settle(seconds); });
    for (const SubmitAction &action : actions) {
        taps.check(action, u"楼号不存在"_s);
        taps.check(action, u"请求失败，请稍后重试"_s);
        // Popped without animation, so the next action's setup begins at the root screen.
        navigation().popToRootViewController(false);
        settle(1);
    }
}

}  // namespace
