// Home's late "新版本" notice holds every screen under it that takes codes: a camera scanner reads nothing
// there and a field gets no key, so no check goes out while the person reads the notice. Once "升级" closes
// it, each screen goes on as under its own alert: the code it took before, still in front of the camera, is
// not taken again, and a new code is taken at once. A scanner gun's code that the notice cut, coming or
// going within the gun's burst, is not checked at all: only whole codes reach the server.
#include "HomeFixture.h"

#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVReqMethods.h"
#include "gifts/HLRedeemContainerController.h"
#include "platform/net/Session.h"
#include "platform/scan/CodeReader.h"
#include "platform/ui/Button.h"
#include "support/FakeCodeReaderFactory.h"
#include "tickets/HLBarScanController.h"
#include "tickets/HLBlueScanResultController.h"
#include "uikit/HLTextField.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QJsonArray>
#include <QLineEdit>

using namespace Qt::StringLiterals;
using orvotest::failure;
using orvotest::ok;

namespace hometest {
namespace {

const QString kGifts = u"harlo.erp.appgift.getUserGifts"_s;
const QString kFairs = u"harlo.erp.apporderprize.getFairSelectList"_s;
const QString kFindTicket = u"harlo.erp.apporderprize.find_ticket"_s;

enum class Screen { HomeownerGate, CardGateGun, RedemptionCamera, RedemptionTyped, Welfare, Gifts };

// A screen that takes codes: how they come to it, what a taken code sends and in which parameter, the code
// it takes before the notice and another one.
struct Row {
    const char *name;
    Screen screen;
    bool camera;
    QString method, codeKey, taken, other;
};

const Row kRows[] = {
    {"HomeownerGate", Screen::HomeownerGate, true, kReview, u"ticket_num"_s, u"10003"_s, u"10004"_s},
    {"CardGateGun", Screen::CardGateGun, false, kReview, u"ticket_num"_s, u"10003"_s, u"10004"_s},
    {"RedemptionCamera", Screen::RedemptionCamera, true, kFindTicket, u"num"_s, u"202410120001"_s,
     u"202410120002"_s},
    {"RedemptionTyped", Screen::RedemptionTyped, false, kFindTicket, u"num"_s, u"202410120001"_s,
     u"202410120002"_s},
    {"Welfare", Screen::Welfare, true, kGetWelfare, u"code_info"_s, u"welfare:20261214001"_s,
     u"welfare:20261214002"_s},
    {"Gifts", Screen::Gifts, true, kGifts, u"gift_code"_s, u"GC20241012"_s, u"GC20241013"_s},
};

void PrintTo(const Row &row, std::ostream *out) {
    *out << row.name;
}

class NoticeFixture : public HomeFixture {
protected:
    void SetUp() override {
        HomeFixture::SetUp();
        holdNewerVersion();
        // Every code is refused: the screen says so and takes codes again.
        for (const QString &method : {kReview, kGetWelfare, kGifts, kFindTicket})
            server.reply(method, failure(3001, u"无效编码"_s));
        server.reply(kGates,
                     ok(QJsonObject{{"rows", QJsonArray{QJsonObject{{"entrance_id", 3},
                                                                    {"fair_id", 88},
                                                                    {"entrance_name", u"南登录厅"_s}}}}}));
        server.reply(kFairs, ok(QJsonArray{QJsonObject{{"id", 12}}}));
        launchHome(QJsonObject{{"is_open", 1}, {"dui_jiang_state", 1}});
    }

    // Opens the screen from home as the person does, ready for codes.
    void open(Screen screen) {
        switch (screen) {
            case Screen::HomeownerGate:
            case Screen::CardGateGun:
                ui.tap(home().checkTicketBtn);
                settle(1);
                ui.tap(screen == Screen::HomeownerGate ? u"手机检票"_s : u"卡门"_s);
                break;
            case Screen::RedemptionCamera:
            case Screen::RedemptionTyped:
                ASSERT_NO_FATAL_FAILURE(tapGrid(u"兑奖"_s));
                break;
            case Screen::Welfare:
                ASSERT_NO_FATAL_FAILURE(tapGrid(u"福利核销"_s));
                ui.tap(u"核销"_s);
                break;
            case Screen::Gifts:
                ASSERT_NO_FATAL_FAILURE(tapGrid(u"发放礼品"_s));
                break;
        }
        settle(1);
        if (screen == Screen::CardGateGun) {
            ui.tap(u"蓝牙扫码"_s);
            settle(1);
            ASSERT_NE(top<HLBlueScanResultController>(), nullptr);
        }
        if (auto *redemption = top<HLRedeemContainerController>()) {
            ASSERT_TRUE(waitFor([&] { return !redemption->fairIds().isEmpty(); }));
            if (screen == Screen::RedemptionTyped) focusCodeField();
        }
    }
    void focusCodeField() {
        ui.tap(top<HLRedeemContainerController>()->searchTextField());
        settle(0.5);
    }

    // The codes stay in front of the camera, ten frames a second; true when no frame made the screen
    // send anything (a taken code's request starts at once).
    bool inView(const QStringList &codes, double seconds) {
        bool nothingSent = true;
        for (int frame = 0; frame < qRound(seconds * 10); ++frame) {
            for (const QString &code : codes) {
                auto *reader = qobject_cast<orvotest::FakeCodeReader *>(platform::scan::CodeReader::inUse());
                if (!reader) continue;
                reader->deliver(code);
                nothingSent = nothingSent && platform::net::Session::runningCount() == 0;
            }
            settle(0.1);
        }
        return nothingSent;
    }
    // The gun (or the person) types the code into the focused field and ends it with Return.
    void typed(const QString &code) {
        ui.typeIntoFocus(code);
        ui.pressReturn();
    }
    static QString focusedText() {
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        return editor ? editor->text() : QString();
    }

    orvotest::FakeCodeReaderFactory readers;
};

class NoticeHoldsInput : public NoticeFixture, public ::testing::WithParamInterface<Row> {};

TEST_P(NoticeHoldsInput, NothingIsTakenUnderTheNoticeAndAfterUpgradeOnlyANewCodeIs) {
    const Row &row = GetParam();
    ASSERT_NO_FATAL_FAILURE(open(row.screen));
    if (HasFatalFailure()) return;
    // Time passes: the code taken stays in front of the camera; a field just waits.
    const auto keepInView = [&](double seconds) {
        if (row.camera)
            inView({row.taken}, seconds);
        else
            settle(seconds);
    };

    // A code taken before the notice, refused; the screen takes codes again.
    if (row.camera)
        inView({row.taken}, 0.2);
    else
        typed(row.taken);
    ASSERT_TRUE(waitFor([&] { return server.count(row.method) == 1; }));
    keepInView(3);
    if (row.screen == Screen::RedemptionTyped) focusCodeField();  // a typed code closes the keyboard

    answerVersion();
    ASSERT_TRUE(waitFor([&] { return versionNotice() != nullptr; }));
    keepInView(0.5);
    ASSERT_TRUE(waitForRequestsToEnd());
    if (row.camera) {
        EXPECT_TRUE(inView({row.taken, row.other}, 2)) << "the camera reads nothing under the notice";
    } else {
        for (const QString &code : {row.other, row.taken}) {
            typed(code);
            EXPECT_EQ(platform::net::Session::runningCount(), 0) << "the field gets no key under the notice";
            EXPECT_EQ(focusedText(), QString());
        }
    }
    EXPECT_NE(versionNotice(), nullptr);

    ui.tap(u"升级"_s);
    if (row.camera)
        EXPECT_TRUE(inView({row.taken}, 2.5)) << "the code taken before, still in view, is not taken again";
    else
        settle(0.5);
    ASSERT_EQ(versionNotice(), nullptr);
    if (row.camera)
        inView({row.other}, 0.1);
    else
        typed(row.other);
    EXPECT_TRUE(waitFor([&] { return server.count(row.method) == 2; })) << "a new code is taken at once";
    EXPECT_EQ(server.last(row.method).params.value(row.codeKey), row.other);
}

INSTANTIATE_TEST_SUITE_P(Screens, NoticeHoldsInput, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row> &info) {
                             return std::string(info.param.name);
                         });

// What the person sees happen, in order: the gun types into the field ("\n" is its Return), the notice
// comes, or "升级" closes it.
struct Step {
    enum What { Gun, NoticeComes, Upgrade } what;
    QString keys = {};
};

struct GunRow {
    const char *name;
    Screen screen;
    std::vector<Step> steps;
    // The codes the server is asked to check, in order.
    const char *checked;
};

const GunRow kGunRows[] = {
    {"CardGateControl",
     Screen::CardGateGun,
     {{Step::Gun, u"10003\n"_s}, {Step::Gun, u"10004\n"_s}},
     "10003 10004"},
    {"CardGateNoticeComesAfter100",
     Screen::CardGateGun,
     {{Step::Gun, u"100"_s}, {Step::NoticeComes}, {Step::Gun, u"03\n"_s}, {Step::Upgrade},
      {Step::Gun, u"10004\n"_s}},
     "10004"},
    {"CardGateNoticeGoesAfter100",
     Screen::CardGateGun,
     {{Step::NoticeComes}, {Step::Gun, u"100"_s}, {Step::Upgrade}, {Step::Gun, u"03\n"_s},
      {Step::Gun, u"10004\n"_s}},
     "10004"},
    {"RedemptionControl",
     Screen::RedemptionTyped,
     {{Step::Gun, u"202410120001\n"_s}, {Step::Gun, u"202410120002\n"_s}},
     "202410120001 202410120002"},
    {"RedemptionNoticeComesMidCode",
     Screen::RedemptionTyped,
     {{Step::Gun, u"2024101"_s}, {Step::NoticeComes}, {Step::Gun, u"20001\n"_s}, {Step::Upgrade},
      {Step::Gun, u"202410120002\n"_s}},
     "202410120002"},
};

void PrintTo(const GunRow &row, std::ostream *out) {
    *out << row.name;
}

class NoticeCutsGunCode : public NoticeFixture, public ::testing::WithParamInterface<GunRow> {
protected:
    void gun(const QString &keys) {
        // A code taken closes redemption's keyboard: the person taps the field for the next one.
        if (auto *redemption = top<HLRedeemContainerController>();
            redemption && !redemption->searchTextField()->editor()->hasFocus() && !versionNotice())
            focusCodeField();
        for (const QChar key : keys) {
            if (key != u'\n') {
                ui.typeIntoFocus(QString(key));
                continue;
            }
            // The version check may still be held: wait only for what the Return started.
            const int running = platform::net::Session::runningCount();
            ui.pressReturn();
            EXPECT_TRUE(waitFor([&] { return platform::net::Session::runningCount() <= running; }));
            settle(0.5);
        }
    }
    std::string checked(const QString &method, const QString &codeKey) const {
        QStringList codes;
        for (const orvotest::RecordedRequest &request : server.requests())
            if (request.method == method) codes.append(request.params.value(codeKey));
        return codes.join(u' ').toStdString();
    }
};

TEST_P(NoticeCutsGunCode, OnlyWholeCodesAreChecked) {
    const GunRow &row = GetParam();
    ASSERT_NO_FATAL_FAILURE(open(row.screen));
    if (HasFatalFailure()) return;
    for (const Step &step : row.steps) {
        switch (step.what) {
            case Step::Gun:
                gun(step.keys);
                break;
            case Step::NoticeComes:
                answerVersion();
                ASSERT_TRUE(waitFor([&] { return versionNotice() != nullptr; }));
                break;
            case Step::Upgrade:
                ui.tap(u"升级"_s);
                settle(0.5);
                ASSERT_EQ(versionNotice(), nullptr);
                break;
        }
    }
    const bool gate = row.screen == Screen::CardGateGun;
    EXPECT_EQ(checked(gate ? kReview : kFindTicket, gate ? u"ticket_num"_s : u"num"_s), row.checked);
}

INSTANTIATE_TEST_SUITE_P(Rows, NoticeCutsGunCode, ::testing::ValuesIn(kGunRows),
                         [](const ::testing::TestParamInfo<GunRow> &info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace hometest
