/*
 * Tests the virtual dialling screen, whose call button toggles between two requests. On a green,
 * unbound screen a tap sends the typed real number to get a virtual number and a binding id, then
 * dials the virtual number and turns the button red. The next tap sends only the binding id to
 * release it and turns the button green again. `SetUp` gives both methods a successful reply
 * before pushing the screen, and tests swap in held or failing replies to watch the waiting
 * messages. `tapCallAndWait` waits for one more request, an empty networking task list and the
 * waiting message to clear. The file also checks how malformed bind replies are handled, the
 * eleven-character field, and that leaving the screen releases nothing and dials nothing.
 */
#include "SurveyFixture.h"
#include "support/ConsoleLog.h"
#include "support/SentRequests.h"

#include "OVBaseKit/OVBaseNetWork/OVReqUti/PXNetWorking.h"
#include "platform/system/PhoneCallRecorder.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextField.h"
#include "uikit/UIColor+HLHexString.h"
#include "visits/OVVirtualCallController.h"

#include <gtest/gtest.h>
#include <QLineEdit>

using namespace Qt::StringLiterals;
using orvotest::FakeReply;
using Params = QMap<QString, QString>;

namespace visittest {
namespace {

const QString kBind = u"harlo.erp.super.getVirtualNum"_s;
const QString kUnbind = u"harlo.erp.super.delVirtualNum"_s;
// The generic failure toast that every bind reply with a missing or unusable field is expected to
// show.
const QString kFailed = u"请求失败，请稍后重试"_s;

// By default the reply has a virtual number, a numeric binding id and a platform. Cases pass a
// partial object to drop or change keys.
QJsonObject bound(const QJsonObject &data = {
                      {"virtualNum", u"17012345679"_s}, {"bindId", 88123}, {"platform", u"ali"_s}}) {
    return orvotest::ok(data);
}

class VirtualCall : public SurveyFixture {
protected:
    void SetUp() override {
        SurveyFixture::SetUp();
        // Replies are set before the screen exists, so every tap in a test gets an answer unless a
        // test replaces it.
        server.reply(kBind, bound());
        server.reply(kUnbind, orvotest::ok(QJsonObject{}));
        screen = new OVVirtualCallController;
        navigation().pushViewController(screen, false);
        ui.flush();
    }

    void tapCall() {
        ui.tap(screen->callBtn);
        ui.flush();
    }
    // Taps the call button and waits until the reply to `method` has come and its message has gone.
    bool tapCallAndWait(const QString &method) {
        // Counting first lets the wait demand exactly one new request for this tap.
        const int before = server.count(method);
        tapCall();
        // An empty task list means the reply has been handled, not just served.
        if (!waitFor(
                [&] { return server.count(method) == before + 1 && PXNetWorking::allTasks().isEmpty(); }))
            return false;
        // `settleWhile` reports whether the waiting message went away. That result is returned,
        // after half a second more for toasts and state to settle.
        const bool calm = settleWhile([&] { return busy(); });
        settle(0.5);
        return calm;
    }
    // The waiting message is up.
    bool busy() const {
        const QString text = ui.hudText(screen->view());
        // There is one waiting message for binding and one for releasing. Any other text,
        // including a result toast, counts as not busy.
        return text == u"号码获取中……"_s || text == u"解绑中……"_s;
    }
    // Red means a binding is held. Green, compared through the hex colour helper, means none is.
    bool isRed() const { return screen->callBtn->backgroundColor() == QColor(255, 0, 0); }
    bool isGreen() const { return screen->callBtn->backgroundColor() == colorWithHexString(u"#2ccf83"_s); }
    QString hud() const { return ui.hudText(screen->view()); }

    QPointer<OVVirtualCallController> screen;
};

TEST_F(VirtualCall, BindsDialsOnceAndTheSecondTapReleasesWithTheBindIdOnly) {
    orvotest::ConsoleLog console;
    platform::system::PhoneCallRecorder calls;
    EXPECT_EQ(screen->title(), u"虚拟拨号"_s);
    EXPECT_EQ(screen->textField->placeholder(), u"请输入业主真实号码"_s);
    EXPECT_EQ(screen->textField->keyboardType(), platform::KeyboardType::PhonePad);
    EXPECT_EQ(screen->callBtn->frame().size(), QSizeF(120, 40));
    // The call button ends 10 points left of the view's centre and the clear button starts 10
    // points right of it, on the same centre line.
    EXPECT_EQ(screen->callBtn->frame().right(), screen->view()->frame().width() / 2 - 10);
    EXPECT_EQ(screen->clearBtn->frame().left(), screen->view()->frame().width() / 2 + 10);
    EXPECT_EQ(screen->clearBtn->frame().center().y(), screen->callBtn->frame().center().y());
    EXPECT_TRUE(isGreen());
    ui.type(screen->textField, u"13812345678"_s);
    ui.snapshot(u"virtual-call-unbound"_s);

    // A held reply keeps the request open, so the waiting message can be read straight after the
    // tap.
    server.reply(kBind, FakeReply::json(bound(), FakeReply::Mode::Hold));
    tapCall();
    EXPECT_EQ(hud(), u"号码获取中……"_s);
    ASSERT_TRUE(waitFor([&] { return server.count(kBind) == 1; }));
    settle(0.5);
    server.release();
    ASSERT_TRUE(
        waitFor([&] { return screen->currentBindId.has_value() && PXNetWorking::allTasks().isEmpty(); }));
    ASSERT_TRUE(settleWhile([&] { return busy(); }));
    settle(0.5);
    // Only `method` and the typed number go out with the bind request.
    EXPECT_EQ(server.last(kBind).params, (Params{{u"method"_s, kBind}, {u"phone"_s, u"13812345678"_s}}));
    // The numeric binding id 88123 is kept as the string "88123".
    EXPECT_EQ(*screen->currentBindId, u"88123"_s);
    EXPECT_EQ(screen->bindPlatform, u"ali"_s);
    EXPECT_TRUE(isRed());
    // The virtual number from the reply is dialled, not the number typed in the field.
    EXPECT_EQ(calls.dialled(), QStringList{u"17012345679"_s});
    EXPECT_TRUE(hud().isEmpty());
    ui.snapshot(u"virtual-call-bound"_s);

    server.reply(kUnbind, FakeReply::json(orvotest::ok(QJsonObject{}), FakeReply::Mode::Hold));
    tapCall();
    EXPECT_EQ(hud(), u"解绑中……"_s);
    ASSERT_TRUE(waitFor([&] { return server.count(kUnbind) == 1; }));
    settle(0.5);
    server.release();
    ASSERT_TRUE(
        waitFor([&] { return !screen->currentBindId.has_value() && PXNetWorking::allTasks().isEmpty(); }));
    ASSERT_TRUE(settleWhile([&] { return busy(); }));
    settle(0.5);
    // The release carries only the binding id. The platform from the bind reply stays on the
    // screen.
    EXPECT_EQ(server.last(kUnbind).params, (Params{{u"method"_s, kUnbind}, {u"bindId"_s, u"88123"_s}}))
        << "the platform is never sent";
    EXPECT_TRUE(isGreen());
    EXPECT_EQ(calls.dialled().size(), 1) << "releasing dials nothing";
    // The long wait lets anything written late reach the console before the log is searched.
    settle(5);

    const std::string log = console.text();
    // Neither the typed number, the virtual number nor the binding id may appear anywhere in the
    // console output.
    for (const char *number : {"13812345678", "17012345679", "88123"})
        EXPECT_EQ(log.find(number), std::string::npos) << log;
}

// What one tap on an unbound screen gives for each binding reply.
TEST_F(VirtualCall, EachBindingReplyLeavesTheStateItSays) {
    struct Case {
        const char *name;
        FakeReply reply;
        QString message;  // the toast; empty: none left
        QStringList dialled;
        bool held;  // a binding is held and the button is red
    };
    // Without a usable binding id (refused, lost, missing or empty), nothing is held and the
    // button stays green. With a binding id but a virtual number that is missing, null, a bool or
    // refused by the dialler, the binding is held, nothing is dialled and the generic toast shows.
    // A virtual number sent as a JSON number is dialled as its digits.
    const QList<Case> cases = {
        {"refused", FakeReply::json(orvotest::failure(1, u"号码无效"_s)), u"号码无效"_s, {}, false},
        {"lost", FakeReply::dropped(), u"请求超时，请稍后重试"_s, {}, false},
        {"no bindId", FakeReply::json(bound({{"virtualNum", u"17012345679"_s}})), kFailed, {}, false},
        {"empty bindId",
         FakeReply::json(bound({{"virtualNum", u"17012345679"_s}, {"bindId", u""_s}})),
         kFailed,
         {},
         false},
        {"no virtualNum", FakeReply::json(bound({{"bindId", 7}})), kFailed, {}, true},
        {"null virtualNum",
         FakeReply::json(bound({{"bindId", 7}, {"virtualNum", QJsonValue::Null}})),
         kFailed,
         {},
         true},
        {"bool virtualNum", FakeReply::json(bound({{"bindId", 7}, {"virtualNum", true}})), kFailed, {}, true},
        {"refused virtualNum",
         FakeReply::json(bound({{"bindId", 7}, {"virtualNum", u"170?x=1"_s}})),
         kFailed,
         {},
         true},
        {"number virtualNum",
         FakeReply::json(bound({{"bindId", 7}, {"virtualNum", qint64(17012345679)}})),
         {},
         {u"17012345679"_s},
         true},
    };
    // The field is filled once, and every case reuses that number.
    ui.type(screen->textField, u"13812345678"_s);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh recorder for each case, so `dialled` covers only that case's tap.
        platform::system::PhoneCallRecorder calls;
        server.reply(kBind, c.reply);
        ASSERT_TRUE(tapCallAndWait(kBind));
        EXPECT_EQ(hud(), c.message);
        EXPECT_EQ(calls.dialled(), c.dialled);
        EXPECT_EQ(screen->currentBindId.has_value(), c.held);
        EXPECT_EQ(isRed(), c.held);
        EXPECT_EQ(isGreen(), !c.held);
        // Four seconds let the case's toast go before the next tap, so the toast cannot be read as
        // a waiting message.
        settle(4);
        EXPECT_TRUE(hud().isEmpty());
        // Only a held binding needs a release tap before the next case can start from an unbound
        // screen.
        if (!c.held) continue;
        // A binding that could not be dialled is still released by the next tap.
        ASSERT_TRUE(tapCallAndWait(kUnbind));
        // The numeric binding id 7 goes out as "7".
        EXPECT_EQ(server.last(kUnbind).params.value(u"bindId"_s), u"7"_s);
        EXPECT_TRUE(isGreen());
        EXPECT_FALSE(screen->currentBindId.has_value());
        settle(2);
    }
    // Each case's first tap was a bind request, so the screen was unbound at the start of every
    // case.
    EXPECT_EQ(server.count(kBind), cases.size()) << "each tap asked for a binding, none released instead";
}

TEST_F(VirtualCall, AnEmptyFieldAsksForANumberAndABindingIsReleasedWhateverTheFieldHolds) {
    // With an empty field and no binding, the tap only shows a prompt and sends nothing.
    tapCall();
    EXPECT_EQ(hud(), u"请输入业主真实手机号"_s);
    settle(1.3);
    EXPECT_TRUE(hud().isEmpty());
    EXPECT_TRUE(orvotest::nothingSent(server, kBind));

    ui.type(screen->textField, u"1381234"_s);
    ASSERT_TRUE(tapCallAndWait(kBind));
    // Seven digits are accepted and sent unchanged. No length check applies before binding.
    EXPECT_EQ(server.last(kBind).params.value(u"phone"_s), u"1381234"_s) << "a short number goes as typed";
    ASSERT_TRUE(screen->currentBindId.has_value());

    // Neither clearing nor typing touches the binding.
    ui.tap(screen->clearBtn);
    ui.flush();
    EXPECT_TRUE(screen->textField->text().isEmpty());
    ui.type(screen->textField, u"139"_s);
    ui.tap(screen->clearBtn);
    ui.flush();
    // Clearing and typing leave the binding and the red button as they were.
    EXPECT_TRUE(screen->currentBindId.has_value());
    EXPECT_TRUE(isRed());

    // A failed release keeps the binding, so the next tap tries to release again.
    server.reply(kUnbind, orvotest::failure(1, u"解绑失败"_s));
    ASSERT_TRUE(tapCallAndWait(kUnbind));
    EXPECT_EQ(hud(), u"解绑失败"_s);
    EXPECT_TRUE(screen->currentBindId.has_value());
    EXPECT_TRUE(isRed());
    settle(2);
    server.reply(kUnbind, orvotest::ok(QJsonObject{}));
    // The field is empty after the last clear, but a held binding is released anyway.
    ASSERT_TRUE(tapCallAndWait(kUnbind)) << "the empty field does not stop the release";
    EXPECT_EQ(server.count(kUnbind), 2);
    EXPECT_FALSE(screen->currentBindId.has_value());
    EXPECT_TRUE(isGreen());
    // Through all of this only the first bind request went out.
    EXPECT_TRUE(orvotest::nothingMoreSent(server, kBind, 1));
}

TEST_F(VirtualCall, TheFieldKeepsElevenCharactersAfterEveryEdit) {
    struct Case {
        const char *name;
        QString before;
        // The field has no selection by default; `setSelection` is only called when the start is 0
        // or more.
        int selectionStart, selectionLength;  // -1: the cursor at the end
        QString input;
        bool paste;
        QString after;
    };
    // Text over eleven characters is cut from the end. For example, selecting "1234" in
    // 13812345678 and pasting 000000 gives 13800000056781, which is cut to 13800000056. Typing 9
    // over the last two digits leaves ten characters, 1381234569, since nothing is added beyond
    // the selection.
    const QList<Case> cases = {
        {"a twelfth digit", u"13812345678"_s, -1, 0, u"9"_s, false, u"13812345678"_s},
        {"a paste passing 11", u"1381234"_s, -1, 0, u"56789012"_s, true, u"13812345678"_s},
        {"a paste over a selection", u"13812345678"_s, 3, 4, u"0000"_s, true, u"13800005678"_s},
        {"a long paste over a selection", u"13812345678"_s, 3, 4, u"000000"_s, true, u"13800000056"_s},
        {"a key over a selection", u"13812345678"_s, 9, 2, u"9"_s, false, u"1381234569"_s},
        {"fewer than 11", u"138"_s, -1, 0, u"1234"_s, true, u"1381234"_s},
        // The phone pad has keys for digits and + * # only.
        {"letters and signs", u""_s, -1, 0, u"abc!@#"_s, false, u"#"_s},
        {"a paste with a name", u"138"_s, -1, 0, u"业主 1234"_s, true, u"1381234"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Emptying the field first makes `before` the exact starting text of each case.
        screen->textField->setText(QString());
        ui.type(screen->textField, c.before);
        ASSERT_EQ(screen->textField->text(), c.before);
        if (c.selectionStart >= 0)
            screen->textField->editor()->setSelection(c.selectionStart, c.selectionLength);
        if (c.paste)
            ui.paste(c.input);
        else
            ui.typeIntoFocus(c.input);
        ui.flush();
        EXPECT_EQ(screen->textField->text(), c.after);
    }
    // No edit, however long, sends a bind request.
    EXPECT_TRUE(orvotest::nothingSent(server, kBind));
}

TEST_F(VirtualCall, LeavingWhileBoundReleasesNothingAndALateReplyChangesNothing) {
    ui.type(screen->textField, u"13812345678"_s);
    ASSERT_TRUE(tapCallAndWait(kBind));
    ASSERT_TRUE(screen->currentBindId.has_value());
    // The screen is popped while its binding is still held.
    navigation().popViewController(false);
    settle(2);
    // The guarded pointer going null shows the screen was destroyed, not just hidden.
    ASSERT_TRUE(waitFor([&] { return screen.isNull(); }));
    settle(0.5);
    EXPECT_TRUE(orvotest::nothingSent(server, kUnbind)) << "the binding is left to the server";

    // A second screen closed while its binding is on the way dials nothing.
    platform::system::PhoneCallRecorder calls;
    auto *second = new OVVirtualCallController;
    navigation().pushViewController(second, false);
    ui.flush();
    // Watches the second screen being destroyed while its request is in flight.
    QPointer<OVVirtualCallController> closed = second;
    // The held reply keeps the bind request open until after the screen is gone.
    server.reply(kBind, FakeReply::json(bound(), FakeReply::Mode::Hold));
    ui.type(second->textField, u"13812345678"_s);
    ui.tap(second->callBtn);
    ASSERT_TRUE(waitFor([&] { return server.count(kBind) == 2; }));
    settle(0.5);
    navigation().popViewController(false);
    ASSERT_TRUE(waitFor([&] { return closed.isNull(); }));
    settle(0.5);
    // The reply arrives only after the screen has been destroyed.
    server.release();
    ASSERT_TRUE(waitFor([] { return PXNetWorking::allTasks().isEmpty(); }));
    settle(0.5);
    // A reply for a closed screen dials nothing and starts no release.
    EXPECT_TRUE(calls.dialled().isEmpty());
    EXPECT_TRUE(orvotest::nothingSent(server, kUnbind));
}

}  // namespace
}  // namespace visittest
