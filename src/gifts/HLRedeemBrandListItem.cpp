/*
 * Names the server key each brand field is read from; only the category, name, keeps its own name.
 */
#include "gifts/HLRedeemBrandListItem.h"

const platform::KeyMap &HLRedeemBrandListItem::keyMap() {
    static const platform::KeyMap keys{{"brandId", "id"},
                                       {"brandName", "brand_name"},
                                       {"brandTypeId", "brandtype_id"},
                                       {"actType", "act_type"},
                                       {"name", "name"}};
    return keys;
}
