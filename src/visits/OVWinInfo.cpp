/*
 * Formats a winner's time as a date and supplies the table that pairs each field name with the key
 * of the server's row; time and issue have no entry there.
 */
#include "visits/OVWinInfo.h"

#include <QDateTime>

using namespace Qt::StringLiterals;

QString OVWinInfo::displayTime() const {
    // The negated test also catches NaN, so 0, -5 or NaN all give a null string.
    if (!(time > 0)) return {};
    // time is in seconds but fromMSecsSinceEpoch takes milliseconds, so 1.5 becomes 1500.
    return QDateTime::fromMSecsSinceEpoch(qint64(time * 1000)).toString(u"yyyy-MM-dd"_s);
}

const platform::KeyMap &OVWinInfo::keyMap() {
    // A function-local static, so the table is built once, on the first call, and shared by every
    // caller.
    static const platform::KeyMap keys{
        {"contactName", "contacts_name"},
        {"contactId", "contacts_id"},
        {"contactMobile", "contacts_mobile"},
        {"checkState", "jianpiao_state"},
        {"orderCount", "order_count"},
        {"prizeLevel", "pirze_level"},
        {"totalVisitCount", "contacts_count"},
        {"visitedCound", "visit_count"},
        {"lostedCount", "visit_lost_count"},
        {"giftName", "gift_name"},
        {"useableNum", "useable_num"},
        {"infoId", "id"},
        {"winId", "win_id"},
        {"fairId", "fair_id"},
        {"giftId", "gift_id"},
        {"issueTime", "issue_id"},
        {"visitTime", "visit_time"},
        {"visitUid", "visit_uid"},
        {"visitState", "visit_state"},
        {"visitNote", "visit_note"},
        {"visitTrick", "visit_trick"},
        {"isSms", "is_sms"},
        {"smsTime", "sms_time"},
        {"smsTxt", "sms_txt"},
    };
    return keys;
}
