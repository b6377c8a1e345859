/*
 * Shared set-up for tests of OVCustomerEditVC, built on CustomerScreenFixture's fake server and
 * window. SetUp signs in as kAccount, deletes the account's saved option file so the lists must
 * come from the server, and answers the option, record and save requests. Tests can register other
 * replies built with record(changes) or pubData(steps) before calling open. open pushes the screen
 * for customer 5521 and waits for the record and the lists. The other helpers find rows by edit
 * type, read what they show, type into the pop-up editor, turn the picker wheel and pick out the
 * fields of the last save.
 */
#pragma once

#include "CustomerScreenFixture.h"

#include "account/GeneralProperty.h"
#include "customers/OVCustomerEditInputView.h"
#include "customers/OVCustomerEditProgressCell.h"
#include "customers/OVCustomerEditSubTextCell.h"
#include "customers/OVCustomerEditTable.h"
#include "customers/OVCustomerEditTextCell.h"
#include "customers/OVCustomerEditVC.h"
#include "platform/ui/Button.h"
#include "platform/ui/PickerView.h"
#include "uikit/OVLocalPathHelper.h"
#include "uikit/OVSinglePickerView.h"
#include "uikit/UIView+VQPlaceholderView.h"

#include <QFile>
#include <QSet>

namespace customertest {

// The fake server keys its replies and counts on these method names.
inline const QString kPubData = QStringLiteral("harlo.erp.xiaoqu.get_pub_data");
inline const QString kOwnerInfo = QStringLiteral("harlo.erp.xiaoqu.get_owner_main_info");
inline const QString kSetOwnerInfo = QStringLiteral("harlo.erp.xiaoqu.set_owner_info");

// The maintenance screen of homeowner 5521 against the fake server: a married homeowner with a
// compound, the server's option lists, and saves that succeed unless a test says otherwise.
class CustomerEditFixture : public CustomerScreenFixture {
protected:
    using T = OVCustomerEditTable;

    void SetUp() override {
        CustomerScreenFixture::SetUp();
        orvoUser()->account = kAccount;
        // Removing the file before any request keeps the screen from starting with lists saved by
        // an earlier test; TearDown removes it again.
        QFile::remove(OVLocalPathHelper::ovPath_CustomerDetailConfigPath());
        server.reply(kPubData, orvotest::ok(pubData()));
        server.reply(kOwnerInfo, orvotest::ok(record()));
        server.reply(kSetOwnerInfo, orvotest::ok());
    }
    void TearDown() override {
        QFile::remove(OVLocalPathHelper::ovPath_CustomerDetailConfigPath());
        orvoUser()->account.clear();
        CustomerScreenFixture::TearDown();
    }

    static inline const QString kAccount = QStringLiteral("10001");

    // progress gets keys from steps down to 1 with matching "步骤" labels, e.g. steps 3 gives "3",
    // "2" and "1".
    static QJsonObject pubData(int steps = 8) {
        QJsonObject progress;
        for (int key = steps; key >= 1; --key)
            progress.insert(QString::number(key), QStringLiteral("步骤%1").arg(key));
        using namespace Qt::StringLiterals;
        return {{"age_group", QJsonArray{u"10-20"_s, u"21-30"_s, u"31-40"_s, u"41-50"_s, u"50岁以上"_s}},
                {"house_term", QJsonArray{u"一期"_s, u"二期"_s, u"三期"_s}},
                {"progress", progress},
                {"urgent", QJsonArray{u"不急"_s, u"一般"_s, u"紧急"_s, u"非常紧急"_s}},
                {"sex", QJsonArray{u"男"_s, u"女"_s}}};
    }

    // The values mix numbers (sex, stage, plan_time, urgent) with strings and include an unknown
    // field; each key in changes overwrites or adds one field, so a test can vary a single value.
    static QJsonObject record(const QJsonObject &changes = {}) {
        using namespace Qt::StringLiterals;
        QJsonObject data{{"contacts_name", u"李娜"_s},
                         {"contacts_mobile", u"13812345678"_s},
                         {"sex", 2},
                         {"age", u"3"_s},
                         {"marry", u"1"_s},
                         {"car", u"1"_s},
                         {"lover", u"1"_s},
                         {"residence", u"仁恒河滨花园"_s},
                         {"custom_location", u"121.520127,31.228411"_s},
                         {"mail_addr", u"潍坊西路2弄"_s},
                         {"contacts_id", u"5521"_s},
                         {"xiaoqu_id", u"77"_s},
                         {"xiaoqu_name", u"世茂滨江花园"_s},
                         {"xiaoqu_addr", u"潍坊西路1弄"_s},
                         {"submit_house_time", u"1719763200"_s},
                         {"get_house", u"1"_s},
                         {"floor", u"6号楼"_s},
                         {"stage", 2},
                         {"plan_time", 1730390400},
                         {"zhu_time", u"0"_s},
                         {"progress_str", u"1,2"_s},
                         {"update_time", u"1728000000"_s},
                         {"employee_name", u"演示推广员"_s},
                         {"urgent", 3},
                         {"brand_new_field", u"ignored"_s}};
        for (auto it = changes.begin(); it != changes.end(); ++it) data.insert(it.key(), it.value());
        return data;
    }

    // Cleared by tests whose option lists are refused.
    bool listsAnswered = true;

    OVCustomerEditVC *open(bool waitForRecord = true) {
        // The wait needs one option request more than were counted before this open, not just any
        // earlier one.
        const int asked = server.count(kPubData);
        auto *screen = new OVCustomerEditVC;
        screen->setCustomer_id(QStringLiteral("5521"));
        push(screen);
        // With false, open returns at once, so a test can look at the screen before any answer.
        if (waitForRecord) {
            EXPECT_TRUE(waitFor(
                [&] { return screen->customerInfo.has_value() && server.count(kPubData) == asked + 1; }));
            settle(1);
        }
        // The server counts a request when it comes, before the app has read the answer: rows that show
        // the option lists are opened only once the lists are in.
        if (waitForRecord && listsAnswered) {
            // Tests that clear listsAnswered skip this wait, because progressList would stay
            // empty.
            EXPECT_TRUE(waitFor([&] { return !screen->progressList.isEmpty(); }));
            settle(1);
        }
        return screen;
    }

    platform::TableViewCell *cell(OVCustomerEditVC *screen, quint64 editType) {
        // indexOf gives -1 for an edit type the screen does not list, and that becomes nullptr.
        const int row = int(screen->dataSource.indexOf(editType));
        if (row < 0) return nullptr;
        // The row is scrolled to the middle and the UI flushed before the table is asked for the
        // cell.
        screen->mTableView->scrollToRow({0, row}, platform::TableView::ScrollPosition::Middle);
        ui.flush();
        return screen->mTableView->cellForRow({0, row});
    }

    void tapRow(OVCustomerEditVC *screen, quint64 editType) {
        platform::TableViewCell *row = cell(screen, editType);
        // The ASSERT returns only from this helper.
        ASSERT_NE(row, nullptr);
        ui.tap(row);
        settle(1);
    }

    // The value a person reads in the row.
    QString shown(OVCustomerEditVC *screen, quint64 editType) {
        platform::TableViewCell *row = cell(screen, editType);
        // Text cells give their content label, and sub-text cells join their two labels with '|';
        // any other cell, or no cell, gives an empty string.
        if (auto *text = qobject_cast<OVCustomerEditTextCell *>(row)) return text->contentLabel->text();
        if (auto *sub = qobject_cast<OVCustomerEditSubTextCell *>(row))
            return sub->contentLabel->text() + u'|' + sub->subContentLabel->text();
        if (auto *progress = qobject_cast<OVCustomerEditProgressCell *>(row))
            return progress->progressLabel->text();
        return {};
    }

    QStringList titles(OVCustomerEditVC *screen) const {
        QStringList titles;
        // Titles come in dataSource order, through row(editType).titleS.
        for (quint64 editType : screen->dataSource) titles.append(screen->row(editType).titleS);
        return titles;
    }

    // The pop-up editor holds the text as if typed: the old text deleted, the new one typed.
    void typeInEditor(OVCustomerEditVC *screen, const QString &text) {
        platform::TextField *field = screen->editInputView->textField;
        ui.tap(field);
        // Deleting as many characters as the field holds empties it; with empty text the field is
        // left empty.
        ui.backspace(int(field->text().size()));
        if (!text.isEmpty()) ui.typeIntoFocus(text);
    }

    // Turns the panel's wheel a row at a time, as taps above or below its band do, and presses "确定".
    void chooseInPanel(OVCustomerEditVC *screen, const QString &text) {
        OVSinglePickerView *panel = screen->singlePickerView;
        ASSERT_NE(panel, nullptr);
        // The wanted text must be one of the panel's entries; otherwise the test stops here.
        const int target = int(panel->dataSource.indexOf(text));
        ASSERT_GE(target, 0) << text.toStdString();
        platform::PickerView *wheel = panel->pickerView;
        // Each tap lands one row height above or below the wheel's centre, moving one row toward
        // the target. The loop stops after twenty steps, and the check after it confirms the wheel
        // arrived.
        for (int step = 0; step < 20 && wheel->selectedRow(0) != target; ++step) {
            const double direction = target > wheel->selectedRow(0) ? 1 : -1;
            const QPointF point(wheel->width() / 2, wheel->height() / 2 + direction * wheel->rowHeight(0));
            // The point is mapped into window coordinates because tapAt works on the window.
            ui.tapAt(wheel->mapTo(window.get(), point));
            settle(1);
        }
        ASSERT_EQ(wheel->selectedRow(0), target);
        ui.tap(panel->doneButton);
        ui.flush();
    }

    // Waits for the n-th save's answer to replace the waiting message.
    void waitForSave(int n) {
        // Both conditions are needed: the save count must reach n, and the HUD must no longer show
        // the waiting message.
        ASSERT_TRUE(waitFor([&] {
            return server.count(kSetOwnerInfo) == n &&
                   ui.hudText(window.get()) != QStringLiteral("正在请求，请稍后");
        }));
        settle(1);
    }

    // The fields of the last save, without the envelope.
    QMap<QString, QString> lastSave() const {
        // Only these keys are kept; anything else in the request is dropped. The set is built
        // once, and last() needs at least one save to have been sent.
        static const QSet<QString> fields = {QStringLiteral("contacts_id"),
                                             QStringLiteral("contacts_name"),
                                             QStringLiteral("sex"),
                                             QStringLiteral("age"),
                                             QStringLiteral("marry"),
                                             QStringLiteral("lover"),
                                             QStringLiteral("get_house"),
                                             QStringLiteral("car"),
                                             QStringLiteral("xiaoqu_id"),
                                             QStringLiteral("floor"),
                                             QStringLiteral("stage"),
                                             QStringLiteral("residence"),
                                             QStringLiteral("custom_location"),
                                             QStringLiteral("submit_house_time"),
                                             QStringLiteral("urgent"),
                                             QStringLiteral("plan_time"),
                                             QStringLiteral("zhu_time"),
                                             QStringLiteral("mail_addr"),
                                             QStringLiteral("progress_str")};
        QMap<QString, QString> sent;
        const QMap<QString, QString> params = server.last(kSetOwnerInfo).params;
        for (auto it = params.begin(); it != params.end(); ++it)
            if (fields.contains(it.key())) sent.insert(it.key(), it.value());
        return sent;
    }
};

}  // namespace customertest
