/*
 * Pairs each record property with its reply key; each is the snake-case form of its name except
 * mobile, read from contacts_mobile.
 */
#include "tickets/OVTurnCashRecordItem.h"

const platform::KeyMap &OVTurnCashRecordItem::keyMap() {
    static const platform::KeyMap keys{
        {"ticketRefundId", "ticket_refund_id"},
        {"contactsId", "contacts_id"},
        {"fairId", "fair_id"},
        {"ticketNum", "ticket_num"},
        {"ticketPrice", "ticket_price"},
        {"createTime", "create_time"},
        {"fairName", "fair_name"},
        {"mobile", "contacts_mobile"},
    };
    return keys;
}
