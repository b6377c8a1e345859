/*
 * Maps each field of the sharing entry to the key the server's JSON uses. The map is built once,
 * on the first call.
 */
#include "visits/OVAssignMember.h"

const platform::KeyMap &OVAssignMember::keyMap() {
    static const platform::KeyMap keys{
        {"mermberId", "id"},
        {"fairId", "fair_id"},
        {"patchId", "my_userid"},
        {"otherId", "other_userid"},
        {"mermberName", "employee_name"},
        {"numberId", "idno"},
    };
    return keys;
}
