/*
 * Maps each OVTicketEntrance property to the server JSON key that fills it.
 */
#include "tickets/OVTicketEntrance.h"

const platform::KeyMap &OVTicketEntrance::keyMap() {
    static const platform::KeyMap keys{
        {"entranceId", "entrance_id"},
        {"fairId", "fair_id"},
        {"name", "entrance_name"},
        {"createTime", "create_time"},
    };
    return keys;
}
