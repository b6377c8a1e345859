#pragma once

#include "tickets/OVCheckTicketHistoryModel.h"

#include <QList>
#include <QString>

// One inspection result, filled key by key from "ticket_info"; every field keeps the text form of what
// the server sent (a price of 30 is "30"). The scan hub and the result screen share one result, so a pushed
// deposit refund reaches both.
struct OVCheckTicketResultModel {
    Q_GADGET
    Q_PROPERTY(QString ticket_num MEMBER ticket_num)
    Q_PROPERTY(QString contacts_mobile MEMBER contacts_mobile)
    Q_PROPERTY(QString contacts_name MEMBER contacts_name)
    Q_PROPERTY(QString contacts_state MEMBER contacts_state)
    Q_PROPERTY(QString fair_name MEMBER fair_name)
    Q_PROPERTY(QString ticket_price MEMBER ticket_price)
    Q_PROPERTY(QString fairtype_id MEMBER fairtype_id)
    Q_PROPERTY(QString ticket_type MEMBER ticket_type)
    Q_PROPERTY(QString ticket_name MEMBER ticket_name)
    Q_PROPERTY(QString gift_num MEMBER gift_num)
    Q_PROPERTY(QString gift_name_str MEMBER gift_name_str)
    Q_PROPERTY(QString ticket_state MEMBER ticket_state)
    Q_PROPERTY(QString ticket_state_note MEMBER ticket_state_note)
    Q_PROPERTY(QString refund_deposit MEMBER refund_deposit)
    Q_PROPERTY(QString refund_deposit_note MEMBER refund_deposit_note)
    Q_PROPERTY(QList<OVCheckTicketHistoryModel> history_list MEMBER history_list)
public:
    QString ticket_num;
    QString contacts_mobile;
    QString contacts_name;
    QString contacts_state;
    QString fair_name;
    QString ticket_price;
    QString fairtype_id;
    QString ticket_type;
    QString ticket_name;
    QString gift_num;
    QString gift_name_str;
    QString ticket_state;
    QString ticket_state_note;
    QString refund_deposit;
    QString refund_deposit_note;
    QList<OVCheckTicketHistoryModel> history_list;  // set by the catalogue, in the reply's order
};
