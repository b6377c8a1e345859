/*
 * Maps the reply's three option groups, price, pay_type and user_class, each to a list of option
 * chips under the same key.
 */
#include "tickets/OVTicketSaleOptions.h"

const platform::KeyMap &OVTicketSaleOptions::keyMap() {
    static const platform::KeyMap keys = platform::KeyMap()
                                             .array<OVTicketSaleTicketItem>("price", "price")
                                             .array<OVTicketSaleTicketItem>("pay_type", "pay_type")
                                             .array<OVTicketSaleTicketItem>("user_class", "user_class");
    return keys;
}
