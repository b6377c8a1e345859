/*
 * Fills ticketId from the reply's id, isSelected from is_default, and title from title.
 */
#include "tickets/OVTicketSaleTicketItem.h"

const platform::KeyMap &OVTicketSaleTicketItem::keyMap() {
    static const platform::KeyMap keys{
        {"ticketId", "id"},
        {"title", "title"},
        {"isSelected", "is_default"},
    };
    return keys;
}
