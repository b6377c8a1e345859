/*
 * Sets up tests of the new-customer form: method names, JSON builders for the server's answers,
 * and a fixture that answers every request the form makes. `SetUp` registers the openers, clears
 * the test account's archive and sets that account, then queues replies for fairs, config,
 * channels, fair info, member check and submission, plus a reverse-geocoding answer. A
 * `NoPlaceSearchCity` member clears the stored search city for the life of each test and restores
 * it afterwards. Tests call `open` first, then helpers such as `type`, `choose` and `fillAll`, and
 * end with `doneAndAlert`.
 */
#pragma once

#include "CustomerScreenFixture.h"
#include "NoPlaceSearchCity.h"

#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVReqMethods.h"
#include "account/GeneralProperty.h"
#include "customers/OVCustomersOpeners.h"
#include "customers/OVLocationChooseVC.h"
#include "customers/OVNewCustomerVC.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/PopoverList.h"
#include "platform/ui/SegmentedControl.h"
#include "support/FakeMapService.h"
#include "support/FakePositionSource.h"
#include "uikit/HLTurningButton.h"
#include "uikit/OVActivityListArchive.h"
#include "uikit/OVCustomerInputCell.h"
#include "uikit/OVLocalPathHelper.h"
#include "uikit/OVMarkInputCell.h"
#include "uikit/PlaceholderTextView.h"

#include <QDir>

namespace customertest {

inline const QString kConfig = QStringLiteral("harlo.erp.super.getConfigData");
inline const QString kFairs = QString::fromLatin1(OVReqMethod::kGetFair);
inline const QString kChannel = QString::fromLatin1(OVReqMethod::kGetChannel);
inline const QString kFairInfo = QString::fromLatin1(OVReqMethod::kTicketFairInfo);
inline const QString kMember = QString::fromLatin1(OVReqMethod::kGetMember);
inline const QString kAdd = QString::fromLatin1(OVReqMethod::kAddSuperTicket);

// Keys start at 1 in list order, so in `configData` 网络票 gets key 2 and 二星 gets key 2.
inline QJsonArray configItems(const QStringList &values) {
    QJsonArray items;
    for (int i = 0; i < values.size(); ++i) items.append(QJsonObject{{"k", i + 1}, {"v", values[i]}});
    return items;
}

inline QJsonObject configData() {
    return {{"ticket_source", configItems({QStringLiteral("外联票"), QStringLiteral("网络票")})},
            {"ticket_owner_mark", configItems({QStringLiteral("一星"), QStringLiteral("二星")})},
            {"member_state", configItems({QStringLiteral("非会员")})},
            {"owner_age", configItems({QStringLiteral("21-30"), QStringLiteral("31-40")})},
            {"pro_state", configItems({QStringLiteral("未装修"), QStringLiteral("装修中")})}};
}

// One id is a number and one is text, so the form must handle both kinds of fair id.
inline QJsonArray fairList() {
    return {QJsonObject{{"id", 88}, {"fair_name", QStringLiteral("上海秋季家博会")}},
            QJsonObject{{"id", "89"}, {"fair_name", QStringLiteral("杭州秋季家博会")}}};
}

// Source 5 has one channel (51, code WX01). Source 6 has no `channels` key at all.
inline QJsonObject channelData(const QJsonArray &activities) {
    return {{"activity", activities},
            {"channel",
             QJsonArray{QJsonObject{{"id", 5},
                                    {"name", QStringLiteral("线上")},
                                    {"channels", QJsonArray{QJsonObject{{"id", 51},
                                                                        {"name", QStringLiteral("公众号")},
                                                                        {"channel_code", "WX01"}}}}},
                        QJsonObject{{"id", 6}, {"name", QStringLiteral("转介绍")}}}}};
}

// Again one gift id is numeric and one is text.
inline QJsonArray giftActivities() {
    return {QJsonObject{{"id", 7}, {"activity_name", QStringLiteral("到场送抱枕")}},
            QJsonObject{{"id", "8"}, {"activity_name", QStringLiteral("预约送购物袋")}}};
}

// The new-customer form pushed over a plain opener, its three start-up loads answered.
class NewCustomerFixture : public CustomerScreenFixture {
protected:
    void SetUp() override {
        CustomerScreenFixture::SetUp();
        // The scan hub opens the form through the opener the application registers.
        OVCustomersOpeners::registerOpeners();
        // The archive is cleared before the account is set, so the form cannot start from a fair
        // list kept in an earlier test.
        forgetArchive();
        orvoUser()->account = kAccount;
        // The replies are queued before any form is opened, so the form's start-up loads find
        // answers waiting.
        server.reply(kFairs, orvotest::ok(fairList()));
        server.reply(kConfig, orvotest::ok(configData()));
        server.reply(kChannel, orvotest::ok(channelData(giftActivities())));
        server.reply(kFairInfo, orvotest::ok(QJsonObject{{"fairtype_name", QStringLiteral("购物票")}}));
        server.reply(kMember, orvotest::ok(QJsonObject{{"state", 0}}));
        server.reply(kAdd, orvotest::ok(QJsonObject{{"ticket_price", "0"}, {"super_id", 9001}}));
        // Status 0 and a formatted address with a city let the map chooser name the place it
        // locates.
        map.replyReverseGeocoding(
            {{"status", 0},
             {"result", QJsonObject{{"formatted_address", QStringLiteral("浦东新区世博馆路70号")},
                                    {"addressComponent", QJsonObject{{"city", QStringLiteral("上海市")}}}}}});
    }

    void TearDown() override {
        forgetArchive();
        orvoUser()->account.clear();
        CustomerScreenFixture::TearDown();
    }

    static inline const QString kAccount = QStringLiteral("20020");
    static void forgetArchive() {
        QDir(
            QDir(OVLocalPathHelper::documentsPath()).filePath(OVLocalPathHelper::accountFolderName(kAccount)))
            .removeRecursively();
    }

    // Opens the form and waits until its three silent loads have been answered.
    OVNewCustomerVC *open(const QString &scanned = {}) {
        // The scanned code is set before the push, while the form is not yet on screen.
        auto *screen = new OVNewCustomerVC;
        screen->setQrScanCodeS(scanned);
        form = push(screen);
        EXPECT_TRUE(waitFor([&] {
            // Three conditions are awaited: the option config, the gift activity list, and the
            // fair list saved to the archive.
            return form->valueConfig && form->gifActivityList && OVActivityListArchive::activityList();
        }));
        settle(0.5);
        return form;
    }

    // The cell of a row, scrolled into sight.
    platform::TableViewCell *cellOf(const OVNewCustomerVC::Row &row) {
        // The row is scrolled to the middle and left to settle before `cellForRow`, so the cell
        // asked for is the one on screen.
        const platform::IndexPath path = form->indexPathOf(row);
        form->mTableView->scrollToRow(path, platform::TableView::ScrollPosition::Middle, false);
        settle(0.1);
        return form->mTableView->cellForRow(path);
    }
    OVCustomerInputCell *inputCell(const OVNewCustomerVC::Row &row) {
        // `qobject_cast` gives nullptr for a row whose cell is not an input cell.
        return qobject_cast<OVCustomerInputCell *>(cellOf(row));
    }

    // `optionSelectView()` may be null before a list has first been opened, so it is checked
    // before `isShowing`.
    bool listShowing() const { return form->optionSelectView() && form->optionSelectView()->isShowing(); }

    // Opens a row's list with its button and picks an option.
    void choose(const OVNewCustomerVC::Row &row, const QString &option) {
        ui.tap(inputCell(row)->actBtn);
        settle(0.1);
        // The list appears a little after the tap, so the test waits for it instead of tapping the
        // option too early.
        ASSERT_TRUE(settleWhile([&] { return !listShowing(); }));
        settle(0.5);
        ui.tap(option);
        settle(0.5);
    }

    void type(const OVNewCustomerVC::Row &row, const QString &text) {
        ui.type(inputCell(row)->inputTextField, text);
        // Ending editing on the whole view closes the keyboard before the next row is touched.
        form->view()->endEditing(true);
        settle(0.5);  // the keyboard goes and the table comes to rest
    }

    // The map chooser from the residence row: the phone is located, the place is named, "完成" hands it back.
    void chooseAddress() {
        ui.tap(inputCell(form->ovLocItem)->actBtn);
        settle(1);
        ASSERT_NE(top<OVLocationChooseVC>(), nullptr);
        // Type 0 is the chooser the residence row opens.
        EXPECT_EQ(top<OVLocationChooseVC>()->chooseType, 0u);
        ASSERT_NE(orvotest::FakePositionSource::latest(), nullptr);
        // The fake position fix at 31.2, 121.5 leads to the reverse-geocoding reply queued in
        // `SetUp`.
        orvotest::FakePositionSource::latest()->fix(31.2, 121.5);
        ASSERT_TRUE(waitFor([&] { return top<OVLocationChooseVC>()->currentPoiInfo.has_value(); }));
        ui.tap(QStringLiteral("完成"));
        settle(1);
        // "完成" must hand the place back and return to this same form.
        ASSERT_EQ(top<OVNewCustomerVC>(), form);
    }

    // Every row a submission needs, filled as a person does.
    void fillAll(const QString &phone = QStringLiteral("13900000000")) {
        // The ticket number is typed first because its look-up reloads the table, and any row
        // tapped before that would be replaced.
        type(form->ovTicketItem, QStringLiteral("20001"));
        // The number's look-up reloads the table when it answers: rows are tapped only after that.
        ASSERT_TRUE(waitFor([&] { return !form->ticket_name.isEmpty(); }));
        settle(0.1);
        type(form->ovNameItem, QStringLiteral("王芳"));
        type(form->ovPhoneItem, phone);
        ASSERT_NO_FATAL_FAILURE(chooseAddress());
        ASSERT_NO_FATAL_FAILURE(choose(form->ovTicketTypeItem, QStringLiteral("网络票")));
        ASSERT_NO_FATAL_FAILURE(choose(form->ovAgeItem, QStringLiteral("31-40")));
        ASSERT_NO_FATAL_FAILURE(choose(form->ovStarItem, QStringLiteral("二星")));
        ASSERT_NO_FATAL_FAILURE(choose(form->ovProcessItem, QStringLiteral("装修中")));
    }

    // "完成", then what the member check shows.
    platform::AlertController *doneAndAlert() {
        // The member-check count is read before the tap, so only a check caused by this tap ends
        // the wait.
        const int before = server.count(kMember);
        ui.tap(QStringLiteral("完成"));
        EXPECT_TRUE(waitFor([&] { return server.count(kMember) > before; }));
        // The member check answers with an alert, and that alert is what the test inspects.
        EXPECT_TRUE(waitFor([&] { return presented<platform::AlertController>() != nullptr; }));
        settle(0.5);
        return presented<platform::AlertController>();
    }

    orvotest::FakePositionSource::Installer positions;
    orvotest::FakeMapService map;
    // Built with the fixture, so the account's search city is cleared before `SetUp`. It is put
    // back when the fixture is destroyed.
    NoPlaceSearchCity noCity{kAccount};
    OVNewCustomerVC *form = nullptr;
};

}  // namespace customertest
