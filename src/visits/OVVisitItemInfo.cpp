/*
 * Maps a server record into OVVisitItemInfo through a property-name-to-key table, and derives the
 * attendance-time choices and the date shown for the send time.
 */
#include "visits/OVVisitItemInfo.h"

#include "platform/foundation/Json.h"

#include <QDateTime>
#include <QJsonObject>

using namespace Qt::StringLiterals;

QStringList OVVisitItemInfo::fairTimes() const {
    QStringList times;
    for (const QJsonValue &entry : fairTimeData)
        times.append(platform::textValue(entry.toObject().value("value"_L1)));
    return times;
}

QString OVVisitItemInfo::displayTime() const {
    // Seconds are scaled to milliseconds and truncated, so 1.5 s becomes 1500 ms and anything
    // below a millisecond is dropped.
    return QDateTime::fromMSecsSinceEpoch(qint64(sendTime * 1000)).toString(u"yyyy-MM-dd"_s);
}

const platform::KeyMap &OVVisitItemInfo::keyMap() {
    // Property name to reply key, built once on the first call; countInfo reads the reply's
    // "count".
    static const platform::KeyMap keys{
        {"infoId", "id"},
        {"fairId", "fair_id"},
        {"contactId", "contacts_id"},
        {"contactName", "contacts_name"},
        {"contactMobile", "contacts_mobile"},
        {"visitNum", "visit_num"},
        {"sendTime", "send_time"},
        {"ticketNum", "ticket_num"},
        {"ticketType", "ticket_type"},
        {"ticketTypeName", "ticket_type_name"},
        {"fairTimeData", "fair_time_data"},
        {"countInfo", "count"},
    };
    return keys;
}
