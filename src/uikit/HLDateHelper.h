#pragma once

#include <QDateTime>
#include <QJsonValue>
#include <QList>
#include <QLocale>
#include <QString>

// Display texts of timestamps for lists, orders, durations and ranges, in Chinese, on the Gregorian
// calendar with weeks from Monday, in the device's time zone. A timestamp is seconds since 1970 as a
// number or a text (its leading number), fractions allowed; "now" is the scheduler's clock.
class HLDateHelper {
public:
    // The moment of a timestamp in the device's time zone.
    static QDateTime dateOf(const QJsonValue &timestamp);
    // "zh_Hans_CN".
    static QLocale chineseLocale();

    // 1 "yyyy-MM-dd", 2 "HH:mm:ss", 3 "HH:mm", 4 "yyyy-MM", 5 "MM-dd HH:mm:ss", 6 "MM-dd HH:mm",
    // 7 "yyyy-MM-dd HH", 8 "yyyy-MM-dd HH:mm:ss", any other "yyyy-MM-dd HH:mm".
    static QString dateWithTimestamp(const QJsonValue &timestamp, qint64 type);
    // Seconds of a "yyyy-MM-dd" text (calendar year) as text; "0" when it does not parse.
    static QString timeWithDateString(const QString &dateString);
    // 2023年3月5日 09:05
    static QString dateForChineseWithTimestamp(const QJsonValue &timestamp);
    // Today: 09:05; yesterday: 昨天 09:05; earlier this week: 星期一; else yyyy-MM-dd.
    static QString cellDisplayTime(const QJsonValue &timestamp);
    // 今天, 昨天, 明天, 后天, else the full weekday name.
    static QString courtWeekDisplayTime(const QJsonValue &timestamp);
    // 3月5日
    static QString courtDateDisplayTime(const QJsonValue &timestamp);
    static bool isSameDay(const QJsonValue &timestamp1, const QJsonValue &timestamp2);
    static bool isSameMonth(const QJsonValue &timestamp1, const QJsonValue &timestamp2);
    // 刚刚, n分钟前, n小时前, n天前, n月前 (30 days), n年前 (360 days).
    static QString timeForActivityLuckyDisplay(const QJsonValue &timestamp);
    static QString timeForVideoCommentsListDisplay(const QJsonValue &timestamp);
    // 1 周日 ... 7 周六; any other number the empty text.
    static QString weekTranslateWithWeekday(qint64 weekday);
    // 3月5日 周日
    static QString orderDisplayTime(const QJsonValue &timestamp);
    // 2023.3.5, or 2023.3.5 09:05 with the time.
    static QString commonDisplayTime(const QJsonValue &timestamp, bool existTime);
    // 1天1小时1分钟 and shorter forms; remaining seconds dropped.
    static QString calculateTimeInterval(qint32 seconds);
    // 1天1小时1分1秒 and shorter forms; 0秒 for nothing.
    static QString calculateTimeWithSecondInterval(qint32 seconds);
    // 00:00 of the first and of the last day.
    static QList<QDateTime> getFirstAndLastDayOfThisWeek();
    static QList<QDateTime> getFirstAndLastDayOfThisMonth();
    static QList<QDateTime> getFirstAndLastDayOfThisYear();
    // Seconds of 00:00:00 (or 23:59:59 with isEnd) of the date's day, as text.
    static QString getTimeStampsWithDate(const QDateTime &date, bool isEnd);
};
