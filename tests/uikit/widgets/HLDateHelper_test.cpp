/*
 * Tests the date helpers' texts and ranges in local time against the controllable clock of
 * ClockFixture. Fixed moments are built as seconds with at(). Tests that read the present set the
 * clock first. The parameterized suites run tables of ages, durations and list-cell cases, each
 * traced against the rule its test name states.
 */
#include "support/ClockFixture.h"

#include "uikit/HLDateHelper.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Seconds of a local moment (the tests run with TZ=Asia/Shanghai).
double at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    // A QDateTime made from a date and a time alone is local time, so every stamp depends on the
    // TZ the tests run under; it is returned as a double because the helpers take seconds that
    // way.
    return double(QDateTime(QDate(y, mo, d), QTime(h, mi, s)).toSecsSinceEpoch());
}

class DateHelper : public orvotest::ClockFixture {
protected:
    // Noon by default, so a "today" moment has hours on either side of now.
    void setNow(int y, int mo, int d, int h = 12, int mi = 0) { clock.setNow(at(y, mo, d, h, mi)); }
};

// Month and day lose their leading zeros but the hour keeps two digits; a numeric string gives the
// same text as the number, and 0 is shown in local time.
TEST_F(DateHelper, CommonDisplayTimeDropsLeadingZeros) {
    EXPECT_EQ(HLDateHelper::commonDisplayTime(at(2023, 3, 5, 9, 5), false), u"2023.3.5"_s);
    EXPECT_EQ(HLDateHelper::commonDisplayTime(at(2023, 3, 5, 9, 5), true), u"2023.3.5 09:05"_s);
    EXPECT_EQ(HLDateHelper::commonDisplayTime(at(2023, 12, 10), false), u"2023.12.10"_s);
    EXPECT_EQ(HLDateHelper::commonDisplayTime(QString::number(at(2023, 12, 10, 23, 59)), false),
              u"2023.12.10"_s);
    EXPECT_EQ(HLDateHelper::commonDisplayTime(0, false), u"1970.1.1"_s);
}

TEST_F(DateHelper, ChineseAndShortDateTexts) {
    EXPECT_EQ(HLDateHelper::dateForChineseWithTimestamp(at(2023, 3, 5, 9, 5)), u"2023年3月5日 09:05"_s);
    EXPECT_EQ(HLDateHelper::courtDateDisplayTime(at(2023, 3, 5, 9, 5)), u"3月5日"_s);
    EXPECT_EQ(HLDateHelper::orderDisplayTime(at(2023, 3, 5, 9, 5)), u"3月5日 周日"_s);
    // The second argument picks the layout: 5 and 6 give month-day with and without seconds, while
    // 7 to 9 add the year, 7 stopping at the hour.
    EXPECT_EQ(HLDateHelper::dateWithTimestamp(at(2023, 3, 5, 9, 5, 7), 5), u"03-05 09:05:07"_s);
    EXPECT_EQ(HLDateHelper::dateWithTimestamp(at(2023, 3, 5, 9, 5, 7), 6), u"03-05 09:05"_s);
    EXPECT_EQ(HLDateHelper::dateWithTimestamp(at(2023, 3, 5, 9, 5, 7), 7), u"2023-03-05 09"_s);
    EXPECT_EQ(HLDateHelper::dateWithTimestamp(at(2023, 3, 5, 9, 5, 7), 8), u"2023-03-05 09:05:07"_s);
    EXPECT_EQ(HLDateHelper::dateWithTimestamp(at(2023, 3, 5, 9, 5, 7), 9), u"2023-03-05 09:05"_s);
}

TEST_F(DateHelper, WeekdayNames) {
    EXPECT_EQ(HLDateHelper::weekTranslateWithWeekday(1), u"周日"_s);
    EXPECT_EQ(HLDateHelper::weekTranslateWithWeekday(7), u"周六"_s);
    // 1 is Sunday and 7 Saturday; anything outside 1 to 7 gives a null string.
    EXPECT_EQ(HLDateHelper::weekTranslateWithWeekday(0), QString());
    EXPECT_EQ(HLDateHelper::weekTranslateWithWeekday(8), QString());
}

TEST_F(DateHelper, TimeWithDateStringReadsTheCalendarYear) {
    // 2024-12-30 lies in the week-based year 2025: the calendar year must win.
    EXPECT_EQ(HLDateHelper::timeWithDateString(u"2024-12-30"_s), QString::number(qint64(at(2024, 12, 30))));
    EXPECT_EQ(HLDateHelper::timeWithDateString(u"2019-05-01"_s), QString::number(qint64(at(2019, 5, 1))));
    // A text that does not parse as a date gives "0", not an empty string.
    EXPECT_EQ(HLDateHelper::timeWithDateString(u"not a date"_s), u"0"_s);
}

struct AgeCase {
    double secondsAgo;
    QString text;
};

class AgeText : public orvotest::ClockFixture, public ::testing::WithParamInterface<AgeCase> {};

// Minutes show from 60 s and days from 1440 minutes. 43200 minutes is 2,592,000 s, thirty 86400 s
// days, the first "1月前"; 518400 minutes is 360 such days, the first "1年前". A moment an hour in the
// future also reads "刚刚".
TEST_P(AgeText, CountsThirtyDayMonthsAndThreeHundredSixtyDayYears) {
    EXPECT_EQ(HLDateHelper::timeForActivityLuckyDisplay(clock.now() - GetParam().secondsAgo),
              GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Ages, AgeText,
                         ::testing::Values(AgeCase{59, u"刚刚"_s}, AgeCase{60, u"1分钟前"_s},
                                           AgeCase{1439 * 60, u"23小时前"_s}, AgeCase{1440 * 60, u"1天前"_s},
                                           AgeCase{43199 * 60, u"29天前"_s}, AgeCase{43200 * 60, u"1月前"_s},
                                           AgeCase{518399 * 60, u"11月前"_s},
                                           AgeCase{518400 * 60, u"1年前"_s}, AgeCase{-3600, u"刚刚"_s}));

struct IntervalCase {
    qint32 seconds;
    QString minutes;
    QString withSeconds;
};

class Interval : public ::testing::TestWithParam<IntervalCase> {};

// Zero units are left out: 90061 is 86400 + 3600 + 60 + 1, giving "1天1小时1分1秒". The minutes form
// drops seconds, so 59 gives "0分钟", while 0 gives "0分钟" and "0秒".
TEST_P(Interval, WritesOnlyTheUnitsThatAreNotZero) {
    EXPECT_EQ(HLDateHelper::calculateTimeInterval(GetParam().seconds), GetParam().minutes);
    EXPECT_EQ(HLDateHelper::calculateTimeWithSecondInterval(GetParam().seconds), GetParam().withSeconds);
}

INSTANTIATE_TEST_SUITE_P(
    Durations, Interval,
    ::testing::Values(IntervalCase{0, u"0分钟"_s, u"0秒"_s}, IntervalCase{59, u"0分钟"_s, u"59秒"_s},
                      IntervalCase{61, u"1分钟"_s, u"1分1秒"_s}, IntervalCase{3600, u"1小时"_s, u"1小时"_s},
                      IntervalCase{3601, u"1小时"_s, u"1小时1秒"_s},
                      IntervalCase{3660, u"1小时1分钟"_s, u"1小时1分"_s},
                      IntervalCase{86400, u"1天"_s, u"1天"_s}, IntervalCase{86401, u"1天"_s, u"1天1秒"_s},
                      IntervalCase{86460, u"1天1分钟"_s, u"1天1分"_s},
                      IntervalCase{90000, u"1天1小时"_s, u"1天1小时"_s},
                      IntervalCase{90061, u"1天1小时1分钟"_s, u"1天1小时1分1秒"_s}));

// A label printed on failure, the day the clock is set to, the moment shown and the expected cell
// text.
struct CellCase {
    const char *what;
    QDate today;
    QDateTime moment;
    QString cell;
};

class CellTime : public orvotest::ClockFixture, public ::testing::WithParamInterface<CellCase> {};

// The same day shows only the time, the day before "昨天" and the time, and an earlier day of the
// current Monday-started week its weekday; anything else shows the full date. The week, not the
// year, decides: 2024-12-30 seen from 2025-01-02 is "星期一", but 2024-12-31 seen a year later is a
// date.
TEST_P(CellTime, ShowsTheTimeTheDayWordTheWeekdayOrTheDate) {
    const CellCase &c = GetParam();
    // Six in the evening, so the 09:05 and 23:59 moments of the cases fall before now.
    clock.setNow(double(QDateTime(c.today, QTime(18, 0)).toSecsSinceEpoch()));
    EXPECT_EQ(HLDateHelper::cellDisplayTime(double(c.moment.toSecsSinceEpoch())), c.cell) << c.what;
}

// 09:05 by default, the time the "today" case expects.
QDateTime local(int y, int mo, int d, int h = 9, int mi = 5) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi));
}

// 2023-03-08 is a Wednesday; 2025-01-02 a Thursday whose week began on Monday 2024-12-30.
INSTANTIATE_TEST_SUITE_P(
    Days, CellTime,
    ::testing::Values(
        CellCase{"today", QDate(2023, 3, 8), local(2023, 3, 8), u"09:05"_s},
        CellCase{"yesterday", QDate(2023, 3, 8), local(2023, 3, 7, 23, 59), u"昨天 23:59"_s},
        CellCase{"Monday of this week", QDate(2023, 3, 8), local(2023, 3, 6), u"星期一"_s},
        CellCase{"Sunday of last week", QDate(2023, 3, 8), local(2023, 3, 5), u"2023-03-05"_s},
        CellCase{"this week, before New Year", QDate(2025, 1, 2), local(2024, 12, 30), u"星期一"_s},
        CellCase{"this week, New Year's Eve", QDate(2025, 1, 3), local(2024, 12, 31), u"星期二"_s},
        CellCase{"the first week a year ago", QDate(2024, 12, 31), local(2024, 1, 1), u"2024-01-01"_s},
        CellCase{"the straddling week a year ago", QDate(2025, 12, 30), local(2024, 12, 31), u"2024-12-31"_s},
        CellCase{"last week over New Year", QDate(2025, 1, 6), local(2025, 1, 1), u"2025-01-01"_s}));

// Two days ahead is still a day word; 3-20, further off, shows its weekday.
TEST_F(DateHelper, DayWordsAroundToday) {
    setNow(2023, 3, 8);  // Wednesday
    EXPECT_EQ(HLDateHelper::courtWeekDisplayTime(at(2023, 3, 8, 23)), u"今天"_s);
    EXPECT_EQ(HLDateHelper::courtWeekDisplayTime(at(2023, 3, 7)), u"昨天"_s);
    EXPECT_EQ(HLDateHelper::courtWeekDisplayTime(at(2023, 3, 9)), u"明天"_s);
    EXPECT_EQ(HLDateHelper::courtWeekDisplayTime(at(2023, 3, 10)), u"后天"_s);
    EXPECT_EQ(HLDateHelper::courtWeekDisplayTime(at(2023, 3, 20)), u"星期一"_s);
}

// Under an hour counts minutes, the same day hours, the day before "昨天" with the time, two days
// back "一天前" with the time, and older moments the date.
TEST_F(DateHelper, CommentListTimes) {
    setNow(2023, 3, 8, 12, 0);
    EXPECT_EQ(HLDateHelper::timeForVideoCommentsListDisplay(at(2023, 3, 8, 11, 30)), u"30分钟前"_s);
    EXPECT_EQ(HLDateHelper::timeForVideoCommentsListDisplay(at(2023, 3, 8, 1, 0)), u"11小时前"_s);
    EXPECT_EQ(HLDateHelper::timeForVideoCommentsListDisplay(at(2023, 3, 7, 9, 5)), u"昨天 09:05"_s);
    EXPECT_EQ(HLDateHelper::timeForVideoCommentsListDisplay(at(2023, 3, 6, 9, 5)), u"一天前 09:05"_s);
    EXPECT_EQ(HLDateHelper::timeForVideoCommentsListDisplay(at(2023, 3, 5, 9, 5)), u"2023-03-05"_s);
}

TEST_F(DateHelper, SameDayAndSameMonthInLocalTime) {
    EXPECT_TRUE(HLDateHelper::isSameDay(at(2023, 3, 8, 0, 0), at(2023, 3, 8, 23, 59)));
    EXPECT_FALSE(HLDateHelper::isSameDay(at(2023, 3, 8), at(2022, 3, 8)));
    EXPECT_TRUE(HLDateHelper::isSameMonth(at(2023, 3, 1), at(2023, 3, 31, 23)));
    EXPECT_FALSE(HLDateHelper::isSameMonth(at(2023, 3, 1), at(2022, 3, 1)));
}

// Sunday ends the week that began on the Monday before, 2-27; each bound is that day at midnight,
// and the week may straddle New Year.
TEST_F(DateHelper, WeekRunsMondayToSunday) {
    setNow(2023, 3, 5);  // Sunday
    EXPECT_EQ(HLDateHelper::getFirstAndLastDayOfThisWeek(),
              (QList<QDateTime>{local(2023, 2, 27, 0, 0), local(2023, 3, 5, 0, 0)}));
    setNow(2023, 3, 6);  // Monday
    EXPECT_EQ(HLDateHelper::getFirstAndLastDayOfThisWeek(),
              (QList<QDateTime>{local(2023, 3, 6, 0, 0), local(2023, 3, 12, 0, 0)}));
    setNow(2025, 1, 1);  // Wednesday, across New Year
    EXPECT_EQ(HLDateHelper::getFirstAndLastDayOfThisWeek(),
              (QList<QDateTime>{local(2024, 12, 30, 0, 0), local(2025, 1, 5, 0, 0)}));
}

// 2024 is a leap year, so February ends on the 29th.
TEST_F(DateHelper, MonthAndYearRanges) {
    setNow(2024, 2, 10);
    EXPECT_EQ(HLDateHelper::getFirstAndLastDayOfThisMonth(),
              (QList<QDateTime>{local(2024, 2, 1, 0, 0), local(2024, 2, 29, 0, 0)}));
    EXPECT_EQ(HLDateHelper::getFirstAndLastDayOfThisYear(),
              (QList<QDateTime>{local(2024, 1, 1, 0, 0), local(2024, 12, 31, 0, 0)}));
    setNow(2023, 7, 10);
    EXPECT_EQ(HLDateHelper::getFirstAndLastDayOfThisYear().last(), local(2023, 12, 31, 0, 0));
}

TEST_F(DateHelper, DayStartAndEndStamps) {
    const QDateTime day = local(2023, 3, 5, 15, 20);
    const qint64 start = HLDateHelper::getTimeStampsWithDate(day, false).toLongLong();
    EXPECT_EQ(start, qint64(at(2023, 3, 5)));
    // The end stamp is the start plus 86399, the last second of the same day.
    EXPECT_EQ(HLDateHelper::getTimeStampsWithDate(day, true).toLongLong() - start, 86399);
}

}  // namespace
