/*
 * Maps numbered type codes to Qt date-format patterns and uses them to format timestamps and parse
 * date texts through HLDateHelper's Chinese locale. Before parsing, 年 and 月 become dashes and 日 is
 * removed. For example, "2019年05月" becomes "2019-05-", and the trailing dash is then chopped.
 */
#include "uikit/OVDateHelper.h"

#include "uikit/HLDateHelper.h"

namespace {

QString formattingFormat(qint64 type) {
    switch (type) {
        case 1:
            return QStringLiteral("yyyy-MM-dd");
        case 2:
            return QStringLiteral("HH:mm:ss");
        case 3:
            return QStringLiteral("HH:mm");
        case 4:
            return QStringLiteral("yyyy-MM");
        case 5:
            return QStringLiteral("MM-dd HH:mm:ss");
        case 6:
            return QStringLiteral("yyyy-MM-dd HH:mm:ss");
        default:
            return QStringLiteral("yyyy-MM-dd HH:mm");
    }
}

// Parsing has no month-day form: type 5 reads like any other type.
QString parsingFormat(qint64 type) {
    // formattingFormat(0) falls to the default case, so type 5 parses as "yyyy-MM-dd HH:mm".
    return type == 5 ? formattingFormat(0) : formattingFormat(type);
}

}  // namespace

QString OVDateHelper::helperForcalculateDateWithTimestamp(const QJsonValue &timestamp, qint64 type) {
    return HLDateHelper::chineseLocale().toString(HLDateHelper::dateOf(timestamp), formattingFormat(type));
}

std::optional<QDateTime> OVDateHelper::helperForDateWithTimeS(const QString &timeS, qint64 type) {
    QString text = timeS;
    text.replace(u'年', u'-').replace(u'月', u'-').remove(u'日');
    if (text.endsWith(u'-')) text.chop(1);
    const QDateTime date = HLDateHelper::chineseLocale().toDateTime(text, parsingFormat(type));
    // A text that does not match the pattern gives nullopt rather than an invalid QDateTime.
    if (!date.isValid()) return std::nullopt;
    return date;
}
