/*
 * Tests OVCheckTicketAlertView, a modal card that showAlertView attaches to the window and fades
 * in. The fixture shows an empty controller first so that a window exists. It builds each alert at
 * full-screen size with one of two types: a title with text, or a gift list. Tests follow the fade
 * through presentationAlpha across settle steps and check which widgets each type builds. They
 * also feed gift names split on semicolons, tap done and cancel with and without callbacks, and
 * check that a later alert covers an earlier one until it is dismissed.
 */
#include "tickets/OVCheckTicketAlertView.h"

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextView.h"
#include "support/AppFixture.h"
#include "tickets/OVCTAlertGiftCell.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class CheckAlert : public orvotest::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        // Each test starts with a shown controller, so there is a window for alerts to attach to.
        show(new platform::ViewController);
    }
    OVCheckTicketAlertView *make(quint64 type) {
        // The 375 by 812 frame is the size the card's position below is measured against.
        return new OVCheckTicketAlertView(QRectF(0, 0, 375, 812), type);
    }
    // The topmost alert on the window.
    OVCheckTicketAlertView *shown() const { return ui.find<OVCheckTicketAlertView>(); }
};

TEST_F(CheckAlert, FadesInOverTheWindowWithItsCard) {
    OVCheckTicketAlertView *alert = make(OVCheckTicketAlertView::TitleAndText);
    alert->setTitleS(u"疑似问题票原因"_s);
    alert->setContentS(u"<b>重复入场</b>"_s);
    alert->showAlertView();
    EXPECT_EQ(alert->parentWidget(), window.get());
    // Alpha is 0 at show, between 0 and 1 after 0.15 s, and 1 by 0.35 s, which bounds the length
    // of the fade.
    EXPECT_EQ(alert->presentationAlpha(), 0);
    settle(0.15);
    EXPECT_GT(alert->presentationAlpha(), 0);
    EXPECT_LT(alert->presentationAlpha(), 1);
    settle(0.2);
    EXPECT_EQ(alert->presentationAlpha(), 1);
    // The 256-wide card is centred across: (375 - 256) / 2 = 59.5.
    EXPECT_EQ(alert->mContentView->frame(), QRectF(59.5, 201, 256, 370));
    EXPECT_EQ(alert->mTitleLabel->text(), u"疑似问题票原因"_s);
    EXPECT_EQ(alert->mTextContentView->text(), u"<b>重复入场</b>"_s) << "shown as sent";
    EXPECT_FALSE(alert->mTextContentView->isEditable());
    // A title-and-text alert builds no table.
    EXPECT_EQ(alert->mTableView, nullptr);
    // Texts set after the card was built show at once.
    alert->setContentS(QString());
    EXPECT_EQ(alert->mTextContentView->text(), QString());
}

TEST_F(CheckAlert, GiftRowsOnlyForNames) {
    const struct {
        QString names;
        QStringList rows;
    } cases[] = {
        {u"空气炸锅;;乳胶枕"_s, {u"空气炸锅"_s, u"乳胶枕"_s}},
        {u"空气炸锅;"_s, {u"空气炸锅"_s}},
        {u""_s, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.names.toStdString());
        OVCheckTicketAlertView *alert = make(OVCheckTicketAlertView::GiftList);
        // split keeps empty pieces: "空气炸锅;" gives a name and an empty entry, and "" gives one
        // empty entry. The expected rows drop every empty one.
        alert->configAlertTableDataList(c.names.split(u';'));
        alert->showAlertView();
        settle(0.5);
        EXPECT_EQ(alert->dataSource, c.rows);
        // Asserted so that the cell loop below never reads past the table's rows.
        ASSERT_EQ(alert->mTableView->numberOfRows(0), c.rows.size());
        for (int r = 0; r < c.rows.size(); ++r) {
            auto *cell = qobject_cast<OVCTAlertGiftCell *>(alert->mTableView->cellForRow({0, r}));
            ASSERT_NE(cell, nullptr);
            EXPECT_EQ(cell->titleLabel->text(), c.rows[r]);
        }
        // Each case dismisses its own alert, so the check after the loop finds none left on the
        // window.
        ui.tap(alert->doneBtn);
        settle(0.5);
    }
    EXPECT_EQ(shown(), nullptr);
}

TEST_F(CheckAlert, BothButtonsRunTheirBlockThenFadeOut) {
    for (const bool withBlocks : {false, true}) {
        for (const bool done : {false, true}) {
            SCOPED_TRACE(testing::Message()
                         << (done ? "确定" : "close") << (withBlocks ? " with blocks" : ""));
            QStringList ran;
            OVCheckTicketAlertView *alert = make(OVCheckTicketAlertView::TitleAndText);
            if (withBlocks) {
                alert->didAlertViewDoneBlock = [&] { ran.append(u"done"_s); };
                alert->didAlertViewCancelBlock = [&] { ran.append(u"cancel"_s); };
            }
            alert->showAlertView();
            settle(0.5);
            // The QPointer turns null once the alert is deleted, which shows the alert removes
            // itself after fading.
            QPointer<OVCheckTicketAlertView> watched = alert;
            ui.tap(done ? alert->doneBtn : alert->cancelBtn);
            // A block runs at the tap itself, before the fade. Without blocks, either button still
            // dismisses the alert.
            EXPECT_EQ(ran, withBlocks ? QStringList{done ? u"done"_s : u"cancel"_s} : QStringList{});
            settle(0.1);
            // After 0.1 s of the fade the alert still exists; after 0.4 s, with deferred deletes
            // flushed, it is gone.
            EXPECT_TRUE(watched) << "still fading";
            settle(0.3);
            ui.flush();
            EXPECT_FALSE(watched);
            EXPECT_EQ(shown(), nullptr);
        }
    }
}

TEST_F(CheckAlert, TwoAlertsStackTheLaterOnTop) {
    OVCheckTicketAlertView *first = make(OVCheckTicketAlertView::GiftList);
    first->showAlertView();
    OVCheckTicketAlertView *second = make(OVCheckTicketAlertView::TitleAndText);
    second->showAlertView();
    settle(0.5);
    // The later alert is the topmost one. Dismissing it leaves the first one showing.
    EXPECT_EQ(shown(), second);
    ui.tap(second->doneBtn);
    settle(0.5);
    EXPECT_EQ(shown(), first);
}

}  // namespace
