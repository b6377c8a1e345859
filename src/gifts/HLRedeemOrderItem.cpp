/*
 * Maps each property of an order to the server key it is read from. Several names differ from
 * their keys, e.g. orderStatus comes from is_exchange. isSelected has no key, being local.
 */
#include "gifts/HLRedeemOrderItem.h"

const platform::KeyMap &HLRedeemOrderItem::keyMap() {
    static const platform::KeyMap keys{
        {"orderNum", "order_num"},   {"brandName", "brand_name"},          {"brandId", "brand_id"},
        {"actType", "act_type"},     {"actTypeName", "act_type_name"},     {"orderStatus", "is_exchange"},
        {"orderType", "order_type"}, {"shouldDisplayAlert", "order_open"}, {"isOrderInput", "new_order"},
        {"isJieJiangDone", "state"},
    };
    return keys;
}
