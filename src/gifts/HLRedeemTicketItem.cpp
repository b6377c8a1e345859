/*
 * Pairs each ticket field with its server key and reads the gifts_delivery array into
 * giftsDelivery as HLRedeemGiftItem records; the map is built once, on the first call.
 */
#include "gifts/HLRedeemTicketItem.h"

const platform::KeyMap &HLRedeemTicketItem::keyMap() {
    static const platform::KeyMap keys =
        platform::KeyMap{
            {"fairId", "fair_id"},           {"fairName", "fair_name"},
            {"ticketType", "ticket_type"},   {"ticketName", "ticket_name"},
            {"ticketNum", "ticket_num"},     {"contactId", "contact_id"},
            {"contactName", "contact_name"}, {"contactMobile", "contact_mobile"},
        }
            .array<HLRedeemGiftItem>("giftsDelivery", "gifts_delivery");
    return keys;
}
