/*
 * getKey returns the first selected option's ticketId and ignores any further selected options;
 * clearSelectedListItem unselects every option.
 */
#include "tickets/OVTicketSaleCellItem.h"

QString OVTicketSaleCellItem::getKey() const {
    for (const OVTicketSaleTicketItem &item : subList)
        if (item.isSelected) return item.ticketId;
    return {};
}

void OVTicketSaleCellItem::clearSelectedListItem() {
    for (OVTicketSaleTicketItem &item : subList) item.isSelected = false;
}
