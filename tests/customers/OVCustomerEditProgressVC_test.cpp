/*
 * Tests the progress row's cell and the step chooser that the maintenance screen opens from that
 * row. The first test drives the cell on its own with comma-separated step keys and a step total.
 * The fixture tests open the screen on a faked owner record, tap the progress row, tick rows in
 * the chooser's table and tap "完成". They then read the save the fake server recorded and the state
 * the screen is left in. Where the option lists answer, the chooser lists eight steps.
 */
#include "CustomerEditFixture.h"

#include "customers/OVCustomerEditProgressSelectCell.h"
#include "customers/OVCustomerEditProgressVC.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationItem.h"
#include "support/SentRequests.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using customertest::kOwnerInfo;
using customertest::kPubData;
using customertest::kSetOwnerInfo;
using orvotest::FakeReply;

namespace {

// The count reads "chosen/total", with "?" when the total is zero, and the bar is chosen over
// total. For example, keys "1,3,5" over 8 give 3/8 and 0.375. Nine keys over 8 show 9/8 but the
// bar stops at 1, and a zero total leaves the bar at 0.
TEST(ProgressRow, CountsTheChosenStepsOverAllSteps) {
    const struct {
        QString keys;
        qint64 total;
        QString count;
        double bar;
    } cases[] = {
        {u"1,3,5"_s, 8, u"3/8"_s, 0.375},
        {u"1,3,5"_s, 0, u"3/?"_s, 0},
        {u"1,2,3,4,5,6,7,8,9"_s, 8, u"9/8"_s, 1},
        {u""_s, 8, u"0/8"_s, 0},
        {u""_s, 0, u"0/?"_s, 0},
    };
    // One cell serves every case, so each configure call must overwrite the label and the bar left
    // by the case before it.
    OVCustomerEditProgressCell cell;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.keys.toStdString() + " of " + std::to_string(c.total));
        // Each case starts from the table's own progress template, so the title check at the end
        // sees the row's real title.
        OVCustomerEditCellModel model = OVCustomerEditTable::rows().at(OVCustomerEditTable::kProgress);
        model.contentS = c.keys;
        cell.configCustomerEditProgressCell(model, c.total);
        EXPECT_EQ(cell.progressLabel->text(), c.count);
        EXPECT_DOUBLE_EQ(cell.progressView->progress(), c.bar);
        EXPECT_EQ(cell.titleLabel->text(), u"装修进度："_s);
    }
}

class ProgressChooser : public customertest::CustomerEditFixture {
protected:
    // The chooser as the maintenance screen opens it from its progress row.
    OVCustomerEditProgressVC *openChooser(OVCustomerEditVC *screen) {
        // Opening goes through the screen's row tap, so the chooser receives the row's content
        // exactly as the screen holds it.
        tapRow(screen, T::kProgress);
        auto *chooser = top<OVCustomerEditProgressVC>();
        EXPECT_NE(chooser, nullptr);
        return chooser;
    }

    // The row is scrolled to the middle and the layout flushed before the tap, so a laid-out cell
    // exists for it; settle then lets the tap's update run.
    void tick(OVCustomerEditProgressVC *chooser, int row) {
        chooser->listTabel->scrollToRow({0, row}, platform::TableView::ScrollPosition::Middle);
        ui.flush();
        ui.tap(chooser->listTabel->cellForRow({0, row}));
        settle(1);
    }

    // A row counts as ticked only when its cell's state image has the same bitmap as the named
    // selected radio image; a row without a cell reads as unticked.
    bool ticked(OVCustomerEditProgressVC *chooser, int row) {
        auto *cell =
            qobject_cast<OVCustomerEditProgressSelectCell *>(chooser->listTabel->cellForRow({0, row}));
        return cell &&
               cell->stateView->image().bitmap() == platform::Image::named(u"OV_radio_selected"_s).bitmap();
    }

    // Fails the calling test fatally unless the fake server has seen exactly this running number
    // of saves.
    void done(int saves) {
        ui.tap(u"完成"_s);
        ASSERT_NO_FATAL_FAILURE(waitForSave(saves));
    }
};

// The record holds "2,5": key 2 ticks row 1, and key 5 counts as well, so the count is 2/8 and the
// bar 0.25. The selection keeps ticking order, so an untick removes a key and a re-tick appends
// it, giving 5,1,2.
TEST_F(ProgressChooser, OpensWithTheRowsStepsAndSavesThemInTickingOrder) {
    server.reply(kOwnerInfo, orvotest::ok(record({{"progress_str", u"2,5"_s}})));
    OVCustomerEditVC *screen = open();
    OVCustomerEditProgressVC *chooser = openChooser(screen);
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(chooser->title(), u"装修进度"_s);
    EXPECT_EQ(chooser->listTabel->numberOfRows(0), 8);
    EXPECT_EQ(chooser->progressLabel->text(), u"2/8"_s);
    EXPECT_DOUBLE_EQ(chooser->progressView->progress(), 0.25);
    EXPECT_TRUE(ui.showsText(u"2、步骤2"_s));
    EXPECT_TRUE(ticked(chooser, 1));
    EXPECT_FALSE(ticked(chooser, 0));
    ui.snapshot(u"customer_edit_progress_chooser"_s);

    tick(chooser, 0);  // "1" ticked
    tick(chooser, 1);  // "2" unticked
    tick(chooser, 1);  // and ticked again: it goes to the end
    EXPECT_EQ(chooser->selectedList, (QStringList{u"5"_s, u"1"_s, u"2"_s}));
    EXPECT_EQ(chooser->progressLabel->text(), u"3/8"_s);
    EXPECT_TRUE(ticked(chooser, 0));

    done(1);
    // Besides the progress text joined by commas in selection order, the save carries the contact
    // id and the record's compound id.
    EXPECT_EQ(lastSave(), (QMap<QString, QString>{{u"contacts_id"_s, u"5521"_s},
                                                  {u"xiaoqu_id"_s, u"77"_s},
                                                  {u"progress_str"_s, u"5,1,2"_s}}));
    EXPECT_EQ(ui.hudText(window.get()), u"请求成功"_s);
    // After the success toast the chooser pops, and the screen's row takes the saved text and
    // shows its count.
    settle(2);
    EXPECT_EQ(navigation().topViewController(), screen);
    EXPECT_EQ(screen->row(T::kProgress).contentS, u"5,1,2"_s);
    EXPECT_EQ(shown(screen, T::kProgress), u"3/8"_s);
}

// Key 12 matches no step row, yet it counts toward 2/8. Unticking row 1 leaves only 12, which is
// then saved on its own.
TEST_F(ProgressChooser, AKeyThatIsNoStepStaysCountsAndIsSavedAgain) {
    server.reply(kOwnerInfo, orvotest::ok(record({{"progress_str", u"2,12"_s}})));
    OVCustomerEditVC *screen = open();
    OVCustomerEditProgressVC *chooser = openChooser(screen);
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(chooser->progressLabel->text(), u"2/8"_s);
    tick(chooser, 1);
    EXPECT_EQ(chooser->progressLabel->text(), u"1/8"_s);
    done(1);
    EXPECT_EQ(lastSave().value(u"progress_str"_s), u"12"_s);
}

// With the option lists failing there are no steps, so the count reads "0/?". Because the compound
// id is empty, the save has no xiaoqu_id, but progress_str is still sent even though it is empty.
TEST_F(ProgressChooser, WithoutStepsOrCompoundTheSaveCarriesTheProgressAlone) {
    server.reply(kPubData, orvotest::failure(1, u"服务繁忙"_s));
    listsAnswered = false;
    server.reply(kOwnerInfo, orvotest::ok(record({{"xiaoqu_id", u""_s}, {"progress_str", u""_s}})));
    OVCustomerEditVC *screen = open();
    EXPECT_EQ(shown(screen, T::kProgress), u"0/?"_s);
    OVCustomerEditProgressVC *chooser = openChooser(screen);
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(chooser->listTabel->numberOfRows(0), 0);
    EXPECT_EQ(chooser->progressLabel->text(), u"0/?"_s);
    done(1);
    EXPECT_EQ(lastSave(),
              (QMap<QString, QString>{{u"contacts_id"_s, u"5521"_s}, {u"progress_str"_s, u""_s}}));
    EXPECT_TRUE(server.last(kSetOwnerInfo).params.contains(u"progress_str"_s));
}

// The default record holds "1,2", so ticking rows 0 and 1 unticks both. After the refused save the
// chooser stays on top with its empty selection, while the screen row keeps "1,2".
TEST_F(ProgressChooser, UntickingEverythingSavesAnEmptyTextAndARefusalStays) {
    OVCustomerEditVC *screen = open();
    OVCustomerEditProgressVC *chooser = openChooser(screen);
    ASSERT_NE(chooser, nullptr);
    tick(chooser, 0);
    tick(chooser, 1);
    EXPECT_EQ(chooser->progressLabel->text(), u"0/8"_s);
    server.reply(kSetOwnerInfo, orvotest::failure(1, u"保存失败"_s));
    done(1);
    EXPECT_EQ(lastSave().value(u"progress_str"_s), u""_s);
    EXPECT_EQ(ui.hudText(window.get()), u"保存失败"_s);
    settle(4);
    EXPECT_EQ(navigation().topViewController(), chooser);
    EXPECT_TRUE(chooser->selectedList.isEmpty());
    EXPECT_EQ(screen->row(T::kProgress).contentS, u"1,2"_s);
}

// The held reply keeps the first save in flight. A second tap on the bar button's custom view
// while the waiting message shows sends nothing, and the chooser pops only after the release.
TEST_F(ProgressChooser, ASecondDoneWhileSavingIsHeldOffByTheWaitingMessage) {
    OVCustomerEditVC *screen = open();
    OVCustomerEditProgressVC *chooser = openChooser(screen);
    ASSERT_NE(chooser, nullptr);
    server.reply(kSetOwnerInfo, FakeReply::json(orvotest::ok(), FakeReply::Mode::Hold));
    ui.tap(u"完成"_s);
    ASSERT_TRUE(waitFor([&] { return server.count(kSetOwnerInfo) == 1; }));
    settle(1);
    EXPECT_EQ(ui.hudText(window.get()), u"正在请求，请稍后"_s);
    ui.tap(chooser->navigationItem()->rightBarButtonItem()->customView());
    settle(1);
    EXPECT_TRUE(orvotest::nothingMoreSent(server, kSetOwnerInfo, 1, 1));
    server.release();
    ASSERT_NO_FATAL_FAILURE(waitForSave(1));
    settle(2);
    EXPECT_EQ(navigation().topViewController(), screen);
}

}  // namespace
