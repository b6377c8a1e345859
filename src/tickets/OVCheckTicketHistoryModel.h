#pragma once

#include <QtCore/qobjectdefs.h>
#include <QString>

// One earlier inspection of the same ticket, filled key by key from an element of "history_list".
struct OVCheckTicketHistoryModel {
    Q_GADGET
    Q_PROPERTY(QString mId MEMBER mId)
    Q_PROPERTY(QString fair_id MEMBER fair_id)
    Q_PROPERTY(QString ticket_num MEMBER ticket_num)
    Q_PROPERTY(QString c_time MEMBER c_time)
    Q_PROPERTY(QString source MEMBER source)
    Q_PROPERTY(QString update_uid MEMBER update_uid)
    Q_PROPERTY(QString contacts_id MEMBER contacts_id)
    Q_PROPERTY(QString refund_deposit MEMBER refund_deposit)
    Q_PROPERTY(QString refund_deposit_note MEMBER refund_deposit_note)
public:
    QString mId;
    QString fair_id;
    QString ticket_num;
    QString c_time;  // seconds since 1970 as text
    QString source;
    QString update_uid;
    QString contacts_id;
    QString refund_deposit;
    QString refund_deposit_note;

    // Lists of these are properties of other records, which compare them.
    bool operator==(const OVCheckTicketHistoryModel &) const = default;
};
