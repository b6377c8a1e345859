/*
 * Tests two bottom-sheet pickers, PXDayTimePicker and OVSinglePickerView, each hosted over the
 * full kPanelFrame inside a WidgetGallery. The tests check what the wheels show when they open,
 * what the done callbacks deliver, and that only a tap on the dimmed area hides a panel.
 * PickerTest turns a wheel by tapping the row just below its selection band, and taps one fixed
 * point as the dimmed area. The two fixtures record every callback's arguments into member fields
 * so later assertions can read them. Date expectations rely on the gallery's fixed clock, and a
 * hidden panel is expected to move below the frame rather than leave its parent.
 */
#include "WidgetGallery.h"

#include "platform/ui/Button.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Label.h"
#include "platform/ui/PickerView.h"
#include "uikit/OVSinglePickerView.h"
#include "uikit/PXDayTimePicker.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Frame shared by every panel here. After a hide, tests expect the panel's top at this frame's
// bottom, and after a show, this exact frame.
const QRectF kPanelFrame(0, 0, 375, 600);

// A QDateTime built from a date and time alone is in local time, which matches how the pickers
// report moments.
QDateTime local(int y, int mo, int d, int h = 0, int mi = 0) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi));
}

class PickerTest : public widgettest::WidgetGallery {
protected:
    // Taps the row below the selection band of a wheel, turning it one row on.
    void turnOneRow(platform::PickerView *picker, int component) {
        // The selection band's centre plus one row height lands in the next row down, and a tap
        // there makes the wheel turn one row on.
        const QRectF band = picker->selectionBand(component);
        ui.tapAt(picker->mapTo(window.get(), band.center() + QPointF(0, picker->rowHeight(component))));
        settle();
    }
    // Point (100, 20) in the panel's coordinates, which these tests expect to fall outside the
    // panel's topView.
    void tapDimmedArea(platform::View *panel) { ui.tapAt(panel->mapTo(window.get(), QPointF(100, 20))); }
};

// type -1 and count 0 mean no callback has arrived yet. count grows with each done, so a repeated
// press shows up.
struct DayTimeChoice {
    qint32 type = -1;
    QString text;
    QString seconds;
    std::shared_ptr<OVCustomerEditCellModel> model;
    int count = 0;
};

class DayTimePickerTest : public PickerTest {
protected:
    PXDayTimePicker *makePicker(qint32 type, const QString &defaultTimeS) {
        host([&](platform::View *root) {
            picker = new PXDayTimePicker(kPanelFrame, type, defaultTimeS, root);
        });
        // The edit model is attached after construction, and the done callback must return this
        // same pointer.
        picker->editModel = std::make_shared<OVCustomerEditCellModel>();
        picker->didSelectDateDoneBlock = [this](qint32 type, const QString &text, const QString &seconds,
                                                const std::shared_ptr<OVCustomerEditCellModel> &model) {
            // The braced list is built before the assignment, so count reads the old value and
            // ends one higher.
            choice = {type, text, seconds, model, choice.count + 1};
        };
        return picker;
    }

    PXDayTimePicker *picker = nullptr;
    DayTimeChoice choice;
};

// Type 0 is a single-date panel. Turning component 2 by one row moves the day forward by one. The
// seconds string is the chosen day at the clock's time of day, as epoch seconds.
TEST_F(DayTimePickerTest, ADayPanelHandsBackTheChosenDayAndItsMoment) {
    makePicker(0, QString());
    ui.snapshot(u"widgets-day-picker"_s);
    EXPECT_EQ(picker->pickerView->date(), local(2026, 12, 13, 10, 0)) << "today, from the clock";
    EXPECT_TRUE(ui.showsText(u"选择日期"_s));
    turnOneRow(picker->pickerView->pickerView(), 2);
    ui.tap(u"完成"_s);
    EXPECT_EQ(choice.count, 1);
    EXPECT_EQ(choice.type, 0);
    EXPECT_EQ(choice.text, u"2026-12-14"_s);
    EXPECT_EQ(choice.seconds, QString::number(local(2026, 12, 14, 10, 0).toSecsSinceEpoch()));
    EXPECT_EQ(choice.model, picker->editModel);
}

// The type and default-time text a picker is opened with, and the moment its wheels must show.
struct DefaultCase {
    qint32 type;
    QString defaultTimeS;
    QDateTime opensOn;
};

class DefaultTime : public DayTimePickerTest, public ::testing::WithParamInterface<DefaultCase> {};

TEST_P(DefaultTime, OpensOnTheDefaultOrOnNow) {
    makePicker(GetParam().type, GetParam().defaultTimeS);
    // The default text is printed so a failing row can be identified.
    EXPECT_EQ(picker->pickerView->date(), GetParam().opensOn) << GetParam().defaultTimeS.toStdString();
}

// The clock stands at 2026-12-13 10:00.
INSTANTIATE_TEST_SUITE_P(Defaults, DefaultTime,
                         ::testing::Values(DefaultCase{0, u"2019-05-01"_s, local(2019, 5, 1)},
                                           DefaultCase{1, u"10:30"_s, local(2026, 12, 13, 10, 30)},
                                           DefaultCase{0, u"2019-05-01 10:30"_s, local(2019, 5, 1, 10, 30)},
                                           DefaultCase{0, u"2019-05-01 10:30:00"_s, local(2026, 12, 13, 10)},
                                           DefaultCase{0, u"2019年05月01日"_s, local(2026, 12, 13, 10)},
                                           DefaultCase{0, u"明天"_s, local(2026, 12, 13, 10)},
                                           DefaultCase{0, u"2019-13-45"_s, local(2026, 12, 13, 10)}));

// Type 1 opens in time mode and its done button yields hours and minutes only. For an unknown type
// 7, the button title changes, and the callback still fires with the type and an empty text.
TEST_F(DayTimePickerTest, TypesPickTheModeAndTheButton) {
    makePicker(1, QString());
    EXPECT_EQ(picker->pickerView->datePickerMode(), platform::DatePicker::Mode::Time);
    ui.tap(u"完成"_s);
    EXPECT_EQ(choice.text, u"10:00"_s);

    makePicker(7, QString());
    EXPECT_EQ(picker->rightBtn->title(), u"确定"_s);
    ui.tap(u"确定"_s);
    EXPECT_EQ(choice.type, 7);
    EXPECT_EQ(choice.text, QString()) << "no text for an unknown type";
}

// Type 2 takes a date step and then a time step. Pressing done twice must give the same combined
// string both times, so the date is not prefixed again, and selectTimeStr keeps that string.
TEST_F(DayTimePickerTest, ADateThenTimePanelNeverDoublesTheDateOnARetry) {
    makePicker(2, u"2019-05-01 10:30"_s);
    EXPECT_EQ(picker->rightBtn->title(), u"下一步"_s);
    ui.tap(u"下一步"_s);
    EXPECT_EQ(picker->pickerView->datePickerMode(), platform::DatePicker::Mode::Time);
    EXPECT_EQ(picker->rightBtn->title(), u"完成"_s);
    ui.snapshot(u"widgets-day-picker-hour-step"_s);
    ui.tap(u"完成"_s);
    EXPECT_EQ(choice.text, u"2019-05-01 10:30"_s);
    ui.tap(u"完成"_s);  // the owner's save failed: the user presses again
    EXPECT_EQ(choice.count, 2);
    EXPECT_EQ(choice.text, u"2019-05-01 10:30"_s);
    EXPECT_EQ(picker->selectTimeStr, u"2019-05-01 10:30"_s);
}

// Taps on the topView and on the panel's title must not hide it. Only the dimmed-area tap does,
// which discards the pending selection and fires no callback.
TEST_F(DayTimePickerTest, OnlyATouchOnTheDimmedAreaHidesThePanel) {
    makePicker(2, QString());
    ui.tap(picker->topView());
    ui.tap(u"选择日期"_s);
    settle();
    EXPECT_FALSE(picker->isPanelHidden());
    ui.tap(u"下一步"_s);
    tapDimmedArea(picker);
    settle();
    EXPECT_TRUE(picker->isPanelHidden());
    EXPECT_EQ(picker->frame().top(), kPanelFrame.bottom()) << "moved below, still a subview";
    EXPECT_EQ(picker->selectTimeStr, QString());
    EXPECT_EQ(choice.count, 0);

    // Showing the panel again must restore kPanelFrame and restart a type-2 panel on its date
    // step.
    picker->showDayPickerView();
    settle();
    EXPECT_FALSE(picker->isPanelHidden());
    EXPECT_EQ(picker->frame(), kPanelFrame);
    EXPECT_EQ(picker->rightBtn->title(), u"下一步"_s) << "a type-2 panel starts again on its date step";
    EXPECT_EQ(picker->pickerView->datePickerMode(), platform::DatePicker::Mode::Date);
    ui.tap(u"下一步"_s);
    ui.tap(u"完成"_s);
    EXPECT_EQ(choice.text, u"2026-12-13 10:00"_s);
}

// Each round first sets a valid moment, then an invalid one. That way the fallback to now is seen
// as a change, while defaultTimeS keeps the raw text it was given.
TEST_F(DayTimePickerTest, RefreshShowsAPositiveMomentElseNowAndKeepsSixtyFourBits) {
    makePicker(0, QString());
    for (const QString &text : {u"0"_s, u""_s, u"-5"_s, u"abc"_s}) {
        picker->refreshDefaultTime(u"1556677800"_s);
        picker->refreshDefaultTime(text);
        EXPECT_EQ(picker->pickerView->date(), platform::Clock::currentDateTime()) << text.toStdString();
        EXPECT_EQ(picker->defaultTimeS, text);
    }
    // 4102444800 is above the 32-bit signed maximum of 2147483647. The seconds must come back
    // unchanged, which fails if the value were parsed into 32 bits.
    picker->refreshDefaultTime(u"4102444800"_s);  // 2100-01-01 08:00 in Shanghai, past 32 bits
    ui.tap(u"完成"_s);
    EXPECT_EQ(choice.text, u"2100-01-01"_s);
    EXPECT_EQ(choice.seconds, u"4102444800"_s);
}

// The bar's button sits in an 80-point slot 12 points in from the bar's right edge, its title
// against the slot's right side.
void expectTitleAtTheRight(orvotest::UIDriver &ui, platform::Button *button, const QString &snapshot) {
    ui.snapshot(snapshot);
    // The button's parent must be a platform::View, and the slot arithmetic below uses its width.
    // An ASSERT here only leaves this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE.
    platform::View *bar = qobject_cast<platform::View *>(button->parentWidget());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(button->contentHorizontalAlignment(), platform::Button::ContentHorizontalAlignment::Right);
    EXPECT_DOUBLE_EQ(button->frame().right(), bar->frame().width() - 12);
    EXPECT_DOUBLE_EQ(button->frame().width(), 80);
    EXPECT_NEAR(button->titleLabel()->frame().right(), button->frame().width(), 0.5);
    // The dark pixels of the title end at the slot's right side and start well right of its middle.
    const QImage picture = bar->grab().toImage();
    // left and right start outside any valid column, so right staying -1 means no dark pixel was
    // found.
    int left = picture.width(), right = -1;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = int(button->frame().left()); x < picture.width(); ++x)
            if (picture.pixelColor(x, y).lightness() < 100) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    ASSERT_GE(right, 0) << "the title is drawn";
    EXPECT_NEAR(right, button->frame().right(), 3);
    // Ink that starts right of the button's centre shows the title is pushed to the right rather
    // than centred.
    EXPECT_GT(left, button->frame().center().x());
}

TEST_F(DayTimePickerTest, TheButtonSitsAtTheRightOfItsSlot) {
    makePicker(0, QString());
    settle();
    ASSERT_NO_FATAL_FAILURE(expectTitleAtTheRight(ui, picker->rightBtn, u"widgets-day-picker-button"_s));
}

class SinglePickerTest : public PickerTest {
protected:
    // Three callbacks are recorded separately. done fires on the confirm button, dimmed fires when
    // a dimmed-area tap hides the panel, and turned fires as the wheel moves.
    OVSinglePickerView *makePicker(const QStringList &titles) {
        host([&](platform::View *root) { picker = new OVSinglePickerView(kPanelFrame, titles, root); });
        picker->editItem = std::make_shared<OVCustomerEditCellModel>();
        picker->didClickDoneBlock = [this](qint64 index, const QString &title,
                                           const std::shared_ptr<OVCustomerEditCellModel> &item) {
            done.append({index, title});
            // The done callback must carry the same edit item the fixture attached.
            EXPECT_EQ(item, picker->editItem);
        };
        picker->didSelectedPickerBlock = [this](qint64 index, const QString &title) {
            dimmed.append({index, title});
        };
        picker->didSelectingPickerBlock = [this](qint64 index, const QString &title) {
            turned.append({index, title});
        };
        return picker;
    }

    OVSinglePickerView *picker = nullptr;
    QList<std::pair<qint64, QString>> done, dimmed, turned;
};

using Row = std::pair<qint64, QString>;

// With no selection made, done reports row 0. It also leaves the panel shown, since hiding is left
// to the owner.
TEST_F(SinglePickerTest, DoneHandsBackTheCurrentRow) {
    makePicker({u"男"_s, u"女"_s, u"未知"_s});
    ui.snapshot(u"widgets-single-picker"_s);
    ui.tap(u"确定"_s);
    EXPECT_EQ(done, (QList<Row>{{0, u"男"_s}}));
    picker->positeSelectWithIndex(2);
    ui.tap(u"确定"_s);
    EXPECT_EQ(done.last(), (Row{2, u"未知"_s}));
    EXPECT_FALSE(picker->isPanelHidden()) << "the owner hides it";
}

TEST_F(SinglePickerTest, TheButtonSitsAtTheRightOfItsSlot) {
    makePicker({u"男"_s, u"女"_s});
    settle();
    ASSERT_NO_FATAL_FAILURE(expectTitleAtTheRight(ui, picker->doneButton, u"widgets-single-picker-button"_s));
}

// Indices 2 and 3 are past a two-entry list and -1 is below it. Each must leave both the stored
// index and the wheel's row at 1.
TEST_F(SinglePickerTest, AnIndexOutsideTheListIsIgnored) {
    makePicker({u"男"_s, u"女"_s});
    picker->positeSelectWithIndex(1);
    for (qint64 index : {2, 3, -1}) {
        picker->positeSelectWithIndex(index);
        EXPECT_EQ(picker->currentIndex, 1);
        EXPECT_EQ(picker->pickerView->selectedRow(0), 1);
    }
}

TEST_F(SinglePickerTest, TurningTheWheelMakesTheRowCurrent) {
    makePicker({u"男"_s, u"女"_s, u"未知"_s});
    turnOneRow(picker->pickerView, 0);
    EXPECT_EQ(turned, (QList<Row>{{1, u"女"_s}}));
    EXPECT_EQ(picker->currentIndex, 1);
}

TEST_F(SinglePickerTest, OnlyTheDimmedAreaHidesAndReportsThroughItsOwnBlock) {
    makePicker({u"男"_s, u"女"_s});
    picker->positeSelectWithIndex(1);
    ui.tap(picker->topView());
    settle();
    EXPECT_FALSE(picker->isPanelHidden());
    EXPECT_TRUE(dimmed.isEmpty());
    tapDimmedArea(picker);
    settle();
    EXPECT_TRUE(picker->isPanelHidden());
    EXPECT_EQ(dimmed, (QList<Row>{{1, u"女"_s}}));
    EXPECT_TRUE(done.isEmpty());
    picker->showPickerView();
    settle();
    EXPECT_EQ(picker->frame(), kPanelFrame);
}

// Replacing the list keeps row 1, so done reports the new list's second title.
TEST_F(SinglePickerTest, ANewListKeepsTheRowNumber) {
    makePicker({u"男"_s, u"女"_s, u"未知"_s});
    picker->positeSelectWithIndex(1);
    picker->configDataSource({u"已婚"_s, u"未婚"_s, u"离异"_s});
    ui.tap(u"确定"_s);
    EXPECT_EQ(done, (QList<Row>{{1, u"未婚"_s}}));
}

// Row 2 is out of range in a one-entry list and in an empty one. Neither done nor the dimmed
// callback may fire, yet the dimmed tap still hides the panel. Each round shows the panel again
// for the next list.
TEST_F(SinglePickerTest, AShortenedOrEmptyListHandsNothingBack) {
    makePicker({u"男"_s, u"女"_s, u"未知"_s});
    picker->positeSelectWithIndex(2);
    for (const QStringList &titles : {QStringList{u"有车"_s}, QStringList{}}) {
        picker->configDataSource(titles);
        ui.tap(u"确定"_s);
        EXPECT_TRUE(done.isEmpty());
        tapDimmedArea(picker);
        settle();
        EXPECT_TRUE(picker->isPanelHidden()) << "the dimmed area still hides the panel";
        EXPECT_TRUE(dimmed.isEmpty());
        picker->showPickerView();
        settle();
    }
}

TEST_F(SinglePickerTest, ABackgroundColourTakesThePlaceOfTheDim) {
    makePicker({u"男"_s});
    // An alpha of 102 of 255 is a 40% dim, and setBgColor replaces it outright.
    EXPECT_EQ(picker->backgroundColor().alpha(), 102);
    picker->setBgColor(Qt::white);
    EXPECT_EQ(picker->backgroundColor(), QColor(Qt::white));
    EXPECT_EQ(picker->bgColor(), QColor(Qt::white));
}

}  // namespace
