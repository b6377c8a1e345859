/*
 * Drives picker wheels and date pickers with a simulated finger on a 320 × 480 window and checks
 * what they select and report. The single-wheel tests cover a seven-row wheel: drags and taps
 * settle on a row and report it through didSelectRow, while selection from code stays silent and
 * clamps on reload. The date tests wrap one wheel per date part and check the Chinese titles each
 * wheel shows. They also check that turning one wheel changes only its part of the date and that
 * the date stays within the minimum and maximum. Every gesture is computed from a wheel's
 * selection band centre and row height, so it does not depend on fixed pixel sizes.
 */
#include "Finger.h"
#include "support/ClockFixture.h"

#include "platform/ui/DatePicker.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/ScrollView.h"

using platform::DatePicker;
using platform::PickerView;
using platform::View;

namespace {

// Gives every picker test a shown window, a finger that drags in window coordinates, and a way to
// locate a wheel's middle band.
class PickerViewTest : public orvotest::ClockFixture {
protected:
    void SetUp() override {
        ClockFixture::SetUp();
        window.setFrame(QRectF(0, 0, 320, 480));
        window.show();
    }

    // A wheel's middle band, in window coordinates.
    QPointF bandCentre(PickerView *picker, int component) const {
        // The band is in the picker's coordinates; mapping it to the window puts it where the
        // finger works.
        return picker->mapTo(&window, picker->selectionBand(component).center());
    }

    View window;
    orvotest::Finger finger{&window};
};

// A single wheel of seven titles, rows 0 to 6, that records every settle a finger causes.
class SingleWheel : public PickerViewTest {
protected:
    void SetUp() override {
        PickerViewTest::SetUp();
        titles = {"北京", "上海", "广州", "深圳", "杭州", "南京", "苏州"};
        // The wheel fills the bottom 216 points of the 480-point window.
        picker = new PickerView(QRectF(0, 264, 320, 216), &window);
        // Titles are read from the vector on each reload, so resizing the vector and reloading
        // changes the row count.
        picker->dataSource.numberOfRows = [this](PickerView *, int) { return int(titles.size()); };
        picker->delegate.titleForRow = [this](PickerView *, int row, int) { return titles[size_t(row)]; };
        // Records (row, component) each time a finger settles the wheel; selection from code must
        // not add entries.
        picker->delegate.didSelectRow = [this](PickerView *, int row, int component) {
            settled.push_back({row, component});
        };
        picker->reloadAllComponents();
    }

    std::vector<QString> titles;
    PickerView *picker = nullptr;
    std::vector<std::pair<int, int>> settled;
};

TEST_F(SingleWheel, ADragSettlesOnTheNearestRowAndReportsIt) {
    const QPointF middle = bandCentre(picker, 0);
    const double row = picker->rowHeight(0);
    // Two rows and a bit up: the wheel settles two rows on.
    finger.drag(middle, middle - QPointF(0, row * 2 + row * 0.3));
    EXPECT_EQ(picker->selectedRow(0), 2);
    EXPECT_EQ(settled, (std::vector<std::pair<int, int>>{{2, 0}}));

    // Far past the end: the last row.
    finger.drag(middle, middle - QPointF(0, row * 40));
    EXPECT_EQ(picker->selectedRow(0), 6);
    // Settling on the same row again is reported again.
    finger.drag(middle, middle - QPointF(0, row * 40));
    // The third drag settles on row 6 again and still adds a third entry.
    EXPECT_EQ(settled.size(), 3u);
}

TEST_F(SingleWheel, ATapTurnsToTheRowTappedButNotToTheOneInTheBand) {
    const QPointF middle = bandCentre(picker, 0);
    const double row = picker->rowHeight(0);
    // A tap two rows below the band turns to row 2; the tap on the band itself adds no report; a
    // tap one row above turns to row 1.
    finger.tap(middle + QPointF(0, row * 2));
    EXPECT_EQ(picker->selectedRow(0), 2);
    finger.tap(middle);
    EXPECT_EQ(settled.size(), 1u);
    finger.tap(middle - QPointF(0, row));
    EXPECT_EQ(picker->selectedRow(0), 1);
}

TEST_F(SingleWheel, SelectingFromCodeIsSilentAndIgnoresRowsOutOfRange) {
    picker->selectRow(4, 0);
    EXPECT_EQ(picker->selectedRow(0), 4);
    // -1, 7 (one past the last row) and 100 are all ignored, leaving row 4.
    for (int row : {-1, 7, 100}) picker->selectRow(row, 0);
    EXPECT_EQ(picker->selectedRow(0), 4);
    EXPECT_TRUE(settled.empty());

    // A shorter list keeps the wheel on its last row.
    titles.resize(3);
    // With only three rows, row 4 no longer exists, so the wheel moves to row 2, the last one;
    // with no rows it reports -1.
    picker->reloadAllComponents();
    EXPECT_EQ(picker->selectedRow(0), 2);
    titles.clear();
    picker->reloadAllComponents();
    EXPECT_EQ(picker->selectedRow(0), -1);
}

TEST_F(SingleWheel, AWheelInsideAScrollViewTurnsInsteadOfScrolling) {
    auto *scroll = new platform::ScrollView(QRectF(0, 0, 320, 480), &window);
    scroll->setContentSize(QSizeF(320, 2000));
    // Inside a scroll view with 2000 points of content, a vertical drag on the wheel should turn
    // the wheel and leave the scroll offset at zero.
    picker->setParent(scroll);
    picker->show();
    const QPointF middle = bandCentre(picker, 0);
    finger.drag(middle, middle - QPointF(0, picker->rowHeight(0) * 3));
    EXPECT_EQ(picker->selectedRow(0), 3);
    EXPECT_EQ(scroll->contentOffset(), QPointF(0, 0));
}

class DatePickerTest : public PickerViewTest {
protected:
    // Each picker uses the zh_CN locale and appends its date to changes on every change it
    // reports.
    DatePicker *makePicker(DatePicker::Mode mode) {
        auto *picker = new DatePicker(QRectF(0, 264, 320, 216), &window);
        picker->setLocale(QLocale(QStringLiteral("zh_CN")));
        picker->setDatePickerMode(mode);
        picker->valueChanged = [this](DatePicker *p) { changes.push_back(p->date()); };
        return picker;
    }
    // Turns one wheel by whole rows, as a finger does.
    void turn(DatePicker *picker, int component, int rows) {
        PickerView *wheels = picker->pickerView();
        const QPointF middle = bandCentre(wheels, component);
        finger.drag(middle, middle - QPointF(0, wheels->rowHeight(component) * rows));
    }
    QString shownTitle(DatePicker *picker, int component) {
        PickerView *wheels = picker->pickerView();
        // The delegate is asked for the selected row's title, which is the text that wheel shows.
        return wheels->delegate.titleForRow(wheels, wheels->selectedRow(component), component);
    }

    std::vector<QDateTime> changes;
};

TEST_F(DatePickerTest, WheelsShowTheDateInChinese) {
    // A fixed moment, with time of day included, lets each mode's titles be compared exactly.
    const QDateTime moment(QDate(2019, 5, 1), QTime(10, 30, 15));
    struct Case {
        DatePicker::Mode mode;
        std::vector<QString> titles;
    } cases[] = {
        {DatePicker::Mode::Date, {u"2019年"_qs, u"5月"_qs, u"1日"_qs}},
        {DatePicker::Mode::Time, {"10", "30"}},
        {DatePicker::Mode::DateAndTime, {u"5月1日 周三"_qs, "10", "30"}},
    };
    for (const Case &c : cases) {
        DatePicker *picker = makePicker(c.mode);
        picker->setDate(moment);
        std::vector<QString> shown;
        for (int component = 0; component < int(c.titles.size()); ++component)
            shown.push_back(shownTitle(picker, component));
        // The mode's number labels a failing case.
        EXPECT_EQ(shown, c.titles) << int(c.mode);
        EXPECT_EQ(picker->date(), moment);
        // Deleted here, so the next case's picker is the only one at that frame.
        delete picker;
    }
    DatePicker *today = makePicker(DatePicker::Mode::DateAndTime);
    // A date of today shows a special title on the first wheel instead of the month and day.
    today->setDate(platform::Clock::currentDateTime());
    EXPECT_EQ(shownTitle(today, 0), u"今天"_qs);
}

TEST_F(DatePickerTest, TurningAWheelChangesOnlyItsPartOfTheDate) {
    DatePicker *picker = makePicker(DatePicker::Mode::Date);
    picker->setDate(QDateTime(QDate(2019, 1, 31), QTime(9, 5, 7)));
    turn(picker, 1, 1);  // January to February: the 31st becomes the 28th
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(picker->date(), QDateTime(QDate(2019, 2, 28), QTime(9, 5, 7)));
    // February 2019 has 28 days, so the day wheel shrinks to 28 rows.
    EXPECT_EQ(picker->pickerView()->numberOfRows(2), 28);

    DatePicker *clock = makePicker(DatePicker::Mode::Time);
    clock->setDate(QDateTime(QDate(2019, 1, 31), QTime(9, 5, 7)));
    // The hours wheel goes up two rows, 9 to 11; the minutes wheel goes back five, 5 to 0; the
    // seconds, 7, are not on any wheel and stay.
    turn(clock, 0, 2);
    turn(clock, 1, -5);
    EXPECT_EQ(clock->date(), QDateTime(QDate(2019, 1, 31), QTime(11, 0, 7)));
}

TEST_F(DatePickerTest, TheDateStaysBetweenTheMinimumAndMaximum) {
    DatePicker *picker = makePicker(DatePicker::Mode::Date);
    const QDateTime earliest(QDate(2020, 3, 10), QTime(0, 0));
    const QDateTime latest(QDate(2020, 12, 20), QTime(23, 0));
    picker->setMinimumDate(earliest);
    picker->setMaximumDate(latest);
    // 2019 is before the minimum, so the date clamps to the earliest date, and the year wheel
    // holds only 2020.
    picker->setDate(QDateTime(QDate(2019, 1, 1), QTime(8, 0)));
    EXPECT_EQ(picker->date(), earliest);
    EXPECT_EQ(picker->pickerView()->numberOfRows(0), 1);  // one year on the wheel

    turn(picker, 1, -1);  // to February: before the minimum, so back to it
    EXPECT_EQ(picker->date(), earliest);
    EXPECT_EQ(shownTitle(picker, 1), u"3月"_qs);
    // The turn clamps back to the same date, so no change is reported.
    EXPECT_TRUE(changes.empty());

    turn(picker, 2, 30);  // past the 31st of March: the wheel stops at the last day
    EXPECT_EQ(picker->date().date(), QDate(2020, 3, 31));
    // From March, eleven rows is past the last month allowed, so the date clamps to the maximum,
    // time included.
    turn(picker, 1, 11);
    EXPECT_EQ(picker->date(), latest);
    // Only the day change to the 31st and the clamp to the maximum were reported.
    EXPECT_EQ(changes.size(), 2u);
}

}  // namespace
