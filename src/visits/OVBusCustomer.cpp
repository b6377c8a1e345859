/*
 * Formats a bus homeowner's sign-up time for display and maps the record's fields to the server's
 * JSON keys.
 */
#include "visits/OVBusCustomer.h"

#include <QDateTime>
#include <QLocale>

using namespace Qt::StringLiterals;

namespace {

// Past this the time in milliseconds no longer fits 64 bits: no date is shown for it.
constexpr double kLatestSendTime = 9.2e15;

}  // namespace

QString OVBusCustomer::displayTime() const {
    // Written as a negated test, so NaN is also refused, since every comparison with NaN is false.
    // Zero, negative and too-large times give an empty string.
    if (!(sendTime > 0 && sendTime < kLatestSendTime)) return u""_s;
    // Seconds become milliseconds: 1700000000.5 becomes 1700000000500.
    const QDateTime time = QDateTime::fromMSecsSinceEpoch(qint64(sendTime * 1000));
    // A fixed Chinese locale and an all-numeric pattern, so the text does not vary with the
    // device's language.
    return QLocale(QLocale::Chinese, QLocale::SimplifiedChineseScript, QLocale::China)
        .toString(time, u"yyyy-MM-dd HH:mm:ss"_s);
}

const platform::KeyMap &OVBusCustomer::keyMap() {
    static const platform::KeyMap keys{
        {"fairId", "fair_id"},
        {"ticketId", "ticket_id"},
        {"pickCarId", "pick_car_id"},
        {"renNum", "ren_num"},
        {"isArrive", "is_arrive"},
        {"pickName", "pick_name"},
        {"contactsId", "contacts_id"},
        {"ticketNum", "ticket_num"},
        {"sendTime", "send_time"},
        {"contactsName", "contacts_name"},
        {"contactsMobile", "contacts_mobile"},
    };
    return keys;
}
