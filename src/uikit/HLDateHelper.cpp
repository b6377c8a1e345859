/*
 * Turns timestamps into Chinese display texts and computes the day ranges of this week, month and
 * year. Every timestamp first goes through dateOf(), which gives a local date and time. Texts are
 * then built either by splitting a formatted "yyyy-MM-dd HH:mm" text back into parts or by
 * comparing the date with today() from the scheduler's clock. The weekday helpers share the
 * numbering 1 Sunday to 7 Saturday, and both weekday tables are indexed with that number minus
 * one.
 */
#include "uikit/HLDateHelper.h"

#include "platform/foundation/Json.h"
#include "platform/foundation/Scheduler.h"

#include <QStringList>
#include <array>
#include <cmath>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

QDate today() {
    return platform::Clock::currentDateTime().date();
}

// 1 Sunday, 2 Monday ... 7 Saturday.
int weekdayNumber(const QDate &date) {
    // Qt counts 1 Monday to 7 Sunday; the modulo turns Sunday 7 into 0, so Sunday becomes 1 and
    // Monday becomes 1 % 7 + 1 = 2.
    return date.dayOfWeek() % 7 + 1;
}

QString fullWeekdayName(int weekday) {
    static const QStringList names = {u"星期日"_s, u"星期一"_s, u"星期二"_s, u"星期三"_s,
                                      u"星期四"_s, u"星期五"_s, u"星期六"_s};
    return weekday >= 1 && weekday <= 7 ? names.at(weekday - 1) : QString();
}

QString timePair(const QTime &time) {
    return QString::asprintf("%02d:%02d", time.hour(), time.minute());
}

QDate mondayOf(const QDate &date) {
    // Goes back dayOfWeek minus one days: a Sunday (7) moves back 6 days, while a Monday stays
    // put.
    return date.addDays(1 - date.dayOfWeek());
}

QString isoDay(const QDate &date) {
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

// Whole minutes since the timestamp, or nothing below one minute (and for the future).
std::optional<qint64> minutesAgo(const QJsonValue &timestamp) {
    const double minutes = (platform::Clock::now() - platform::doubleValue(timestamp)) / 60.0;
    // The negated test also turns a NaN difference into nothing, which the caller shows as 刚刚; for
    // example, 150 seconds ago gives 2.5 and then 2 minutes.
    if (!(minutes >= 1)) return std::nullopt;
    return qint64(minutes);
}

QString minutesText(qint64 m) {
    // Thresholds in minutes are 1440 for a day, 43200 for a 30-day month and 518400 for a 360-day
    // year; for example, 90 gives 1小时前 and 43199 still gives 29天前.
    if (m <= 59) return u"%1分钟前"_s.arg(m);
    if (m <= 1439) return u"%1小时前"_s.arg(m / 60);
    if (m <= 43199) return u"%1天前"_s.arg(m / 1440);
    if (m < 518400) return u"%1月前"_s.arg(m / 43200);
    return u"%1年前"_s.arg(m / 518400);
}

// Year, month and day of a "yyyy-MM-dd..." text, when it has exactly three parts.
std::optional<std::array<int, 3>> dayParts(const QString &day) {
    const QStringList parts = day.split(u'-');
    if (parts.size() != 3) return std::nullopt;
    // toInt() drops leading zeros, so "2023-03-05" gives 2023, 3 and 5, and a part that is not a
    // number becomes 0.
    return std::array<int, 3>{parts[0].toInt(), parts[1].toInt(), parts[2].toInt()};
}

QDateTime startOf(const QDate &date) {
    return QDateTime(date, QTime(0, 0));
}

}  // namespace

QDateTime HLDateHelper::dateOf(const QJsonValue &timestamp) {
    const double seconds = platform::doubleValue(timestamp);
    // Flooring the milliseconds keeps a fractional timestamp such as 1.9999 seconds at 1999 ms
    // instead of rounding it up to the next second.
    return QDateTime::fromMSecsSinceEpoch(qint64(std::floor(seconds * 1000.0)));
}

QLocale HLDateHelper::chineseLocale() {
    return QLocale(QLocale::Chinese, QLocale::SimplifiedHanScript, QLocale::China);
}

QString HLDateHelper::dateWithTimestamp(const QJsonValue &timestamp, qint64 type) {
    static const QStringList formats = {u"yyyy-MM-dd"_s,    u"HH:mm:ss"_s,           u"HH:mm"_s,
                                        u"yyyy-MM"_s,       u"MM-dd HH:mm:ss"_s,     u"MM-dd HH:mm"_s,
                                        u"yyyy-MM-dd HH"_s, u"yyyy-MM-dd HH:mm:ss"_s};
    // Types 1 to 8 index the table from zero; any other number, zero and negatives included, falls
    // back to minute precision.
    const QString format = type >= 1 && type <= 8 ? formats.at(type - 1) : u"yyyy-MM-dd HH:mm"_s;
    return chineseLocale().toString(dateOf(timestamp), format);
}

QString HLDateHelper::timeWithDateString(const QString &dateString) {
    // Parses with the system locale to local midnight of that day, and the seconds are taken from
    // that local moment.
    const QDateTime date = QLocale::system().toDateTime(dateString, QStringLiteral("yyyy-MM-dd"));
    return date.isValid() ? QString::number(date.toSecsSinceEpoch()) : QStringLiteral("0");
}

QString HLDateHelper::dateForChineseWithTimestamp(const QJsonValue &timestamp) {
    const QString text = chineseLocale().toString(dateOf(timestamp), QStringLiteral("yyyy-MM-dd HH:mm"));
    const QStringList halves = text.split(u' ');
    const auto day = dayParts(halves.first());
    if (!day) return {};
    const QString date = u"%1年%2月%3日"_s.arg((*day)[0]).arg((*day)[1]).arg((*day)[2]);
    const QString time = halves.last();
    // The split gives one half when the text has no space, and then last() is the date again, so
    // only the date is returned.
    return halves.size() > 1 && !time.isEmpty() ? date + u' ' + time : date;
}

QString HLDateHelper::cellDisplayTime(const QJsonValue &timestamp) {
    const QDateTime moment = dateOf(timestamp);
    const QDate day = moment.date();
    const QDate now = today();
    if (day == now) return timePair(moment.time());
    if (day == now.addDays(-1)) return u"昨天 "_s + timePair(moment.time());
    // The same Monday-to-Sunday week, also across New Year.
    if (mondayOf(day) == mondayOf(now)) return fullWeekdayName(weekdayNumber(day));
    // Days of other weeks, past or future, fall through to the plain day; later days of this week
    // also get a weekday name, because only the Mondays are compared.
    return isoDay(day);
}

QString HLDateHelper::courtWeekDisplayTime(const QJsonValue &timestamp) {
    const QDate day = dateOf(timestamp).date();
    // daysTo() is positive for days after today; days beyond the four named ones, in either
    // direction and in other weeks too, show only their weekday name.
    switch (today().daysTo(day)) {
        case 0:
            return u"今天"_s;
        case -1:
            return u"昨天"_s;
        case 1:
            return u"明天"_s;
        case 2:
            return u"后天"_s;
        default:
            return fullWeekdayName(weekdayNumber(day));
    }
}

QString HLDateHelper::courtDateDisplayTime(const QJsonValue &timestamp) {
    const QString text = chineseLocale().toString(dateOf(timestamp), QStringLiteral("yyyy-MM-dd HH:mm"));
    const auto day = dayParts(text.split(u' ').first());
    return day ? u"%1月%2日"_s.arg((*day)[1]).arg((*day)[2]) : QString();
}

bool HLDateHelper::isSameDay(const QJsonValue &timestamp1, const QJsonValue &timestamp2) {
    return dateOf(timestamp1).date() == dateOf(timestamp2).date();
}

bool HLDateHelper::isSameMonth(const QJsonValue &timestamp1, const QJsonValue &timestamp2) {
    const QDate a = dateOf(timestamp1).date(), b = dateOf(timestamp2).date();
    return a.year() == b.year() && a.month() == b.month();
}

QString HLDateHelper::timeForActivityLuckyDisplay(const QJsonValue &timestamp) {
    const auto minutes = minutesAgo(timestamp);
    return minutes ? minutesText(*minutes) : u"刚刚"_s;
}

QString HLDateHelper::timeForVideoCommentsListDisplay(const QJsonValue &timestamp) {
    const QDateTime moment = dateOf(timestamp);
    const QDate day = moment.date();
    const QDate now = today();
    // Earlier today goes through the minute-based text, so a moment under a minute ago, or later
    // today, shows 刚刚.
    if (day == now) return timeForActivityLuckyDisplay(timestamp);
    if (day == now.addDays(-1)) return u"昨天 "_s + timePair(moment.time());
    if (day == now.addDays(-2)) return u"一天前 "_s + timePair(moment.time());
    return isoDay(day);
}

QString HLDateHelper::weekTranslateWithWeekday(qint64 weekday) {
    static const QStringList names = {u"周日"_s, u"周一"_s, u"周二"_s, u"周三"_s,
                                      u"周四"_s, u"周五"_s, u"周六"_s};
    return weekday >= 1 && weekday <= 7 ? names.at(weekday - 1) : QString();
}

QString HLDateHelper::orderDisplayTime(const QJsonValue &timestamp) {
    const QDate day = dateOf(timestamp).date();
    // Example: Sunday 5 March gives weekday number 1 and so 3月5日 周日.
    return u"%1月%2日 %3"_s.arg(day.month()).arg(day.day()).arg(weekTranslateWithWeekday(weekdayNumber(day)));
}

QString HLDateHelper::commonDisplayTime(const QJsonValue &timestamp, bool existTime) {
    const QString format = existTime ? u"yyyy-MM-dd HH:mm"_s : u"yyyy-MM-dd"_s;
    const QStringList halves = chineseLocale().toString(dateOf(timestamp), format).split(u' ');
    const auto day = dayParts(halves.first());
    if (!day) return {};
    const QString date = u"%1.%2.%3"_s.arg((*day)[0]).arg((*day)[1]).arg((*day)[2]);
    const QString time = halves.last();
    // Without existTime the format has no space, so the single half is the date and only the date
    // is returned.
    return existTime && halves.size() > 1 && !time.isEmpty() ? date + u' ' + time : date;
}

QString HLDateHelper::calculateTimeInterval(qint32 seconds) {
    // Example: 90061 seconds gives d 1, r 3661, h 1 and m 1, so the text is 1天1小时1分钟; the one
    // leftover second is dropped.
    const int d = seconds / 86400, r = seconds % 86400, h = r / 3600, m = (r % 3600) / 60;
    QString text = seconds >= 86400 ? u"%1天"_s.arg(d) : QString();
    if (h > 0) text += u"%1小时"_s.arg(h);
    // 0分钟 is added only below one day with no hours, so 30 seconds gives 0分钟, while exactly 86400
    // gives 1天 alone.
    if (m > 0)
        text += u"%1分钟"_s.arg(m);
    else if (seconds < 86400 && h <= 0)
        text += u"0分钟"_s;
    return text;
}

QString HLDateHelper::calculateTimeWithSecondInterval(qint32 seconds) {
    const int d = seconds / 86400, r = seconds % 86400, h = r / 3600, m = (r % 3600) / 60, s = r % 60;
    QString text = seconds >= 86400 ? u"%1天"_s.arg(d) : QString();
    if (h != 0) text += u"%1小时"_s.arg(h);
    if (m != 0) text += u"%1分"_s.arg(m);
    // The seconds part stands alone only when nothing else was written: 0 gives 0秒, 86400 gives 1天
    // and 3600 gives 1小时.
    if (s != 0 || (seconds < 86400 && h == 0 && m == 0)) text += u"%1秒"_s.arg(s);
    return text;
}

QList<QDateTime> HLDateHelper::getFirstAndLastDayOfThisWeek() {
    const QDate now = today();
    const int weekday = weekdayNumber(now);
    // Sunday (1) is the last day of its Monday week, so it reaches back 6 days; Wednesday (4)
    // gives first -2 and last +4.
    const int first = weekday == 1 ? -6 : 2 - weekday;
    const int last = weekday == 1 ? 0 : 8 - weekday;
    return {startOf(now.addDays(first)), startOf(now.addDays(last))};
}

QList<QDateTime> HLDateHelper::getFirstAndLastDayOfThisMonth() {
    const QDate now = today();
    const QDate first(now.year(), now.month(), 1);
    // Adding daysInMonth() - 1 days to the first lands on the last day; for example, 29 days after
    // 1 April is 30 April.
    return {startOf(first), startOf(first.addDays(first.daysInMonth() - 1))};
}

QList<QDateTime> HLDateHelper::getFirstAndLastDayOfThisYear() {
    const QDate first(today().year(), 1, 1);
    // Any day of February gives that month's length, 28 or 29, which carries the leap year into
    // the sum.
    const int februaryDays = QDate(first.year(), 2, 14).daysInMonth();
    // Day number 1 + February + 336 of January carries over to 31 December.
    return {startOf(first), startOf(first.addDays(februaryDays + 336))};
}

QString HLDateHelper::getTimeStampsWithDate(const QDateTime &date, bool isEnd) {
    const QTime time = isEnd ? QTime(23, 59, 59) : QTime(0, 0, 0);
    // The date is taken in local time first, so a moment given in another zone counts by its local
    // day.
    return QString::number(QDateTime(date.toLocalTime().date(), time).toSecsSinceEpoch());
}
