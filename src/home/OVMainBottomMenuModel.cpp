/*
 * Builds one grid item from a feature type by indexing a table whose rows follow the enum's order.
 */
#include "home/OVMainBottomMenuModel.h"

#include <array>

using namespace Qt::StringLiterals;

std::shared_ptr<OVMainBottomMenuModel> OVMainBottomMenuModel::factoryMenuItemWithType(quint64 type) {
    struct Entry {
        QString title, normalImage, highImage;
    };
    // Eleven rows, one per type from MyCustomer to WelfareCheck. The index is the enum value, so a
    // new type needs its row at the same place.
    static const std::array<Entry, WelfareCheck + 1> entries = {{
        {u"我的业主"_s, u"OV_Main_MyCustomer_Normal"_s, u"OV_Main_MyCustomer_High"_s},
        {u"数据回访"_s, u"OV_Main_VisitRecord_Normal"_s, u"OV_Main_VisitRecord_Hign"_s},
        {u"大巴车接送"_s, u"OV_main_bus_normal"_s, u"OV_main_bus_highlight"_s},
        {u"商家检票"_s, u"icon_homepage_sweep_normal"_s, u"icon_homepage_sweep_press"_s},
        {u"发放礼品"_s, u"icon_homepage_gift_normal"_s, u"icon_homepage_gift_pressed"_s},
        {u"余额转现金"_s, u"icon_scan_turntocash_normal"_s, u"icon_scan_turntocash_selected"_s},
        {u"兑奖"_s, u"icon_homepage_redeem_normal"_s, u"icon_homepage_redeem_high"_s},
        {u"现场售票"_s, u"icon_homepage_saleTicket_normal"_s, u"icon_homepage_saleTicket_high"_s},
        {u"订单本"_s, u"icon_homepage_books_normal"_s, u"icon_homepage_books_high"_s},
        {u"商家礼品"_s, u"icon_homepage_saleGift_normal"_s, u"icon_homepage_saleGift_high"_s},
        {u"福利核销"_s, u"icon_homepage_welfarecheck_normal"_s, u"icon_homepage_welfarecheck_normal"_s},
    }};
    // Any value of 11 or more gives null; the type is unsigned, so no value falls below 0.
    if (type >= entries.size()) return nullptr;
    auto item = std::make_shared<OVMainBottomMenuModel>();
    item->title = entries[type].title;
    item->normalImageS = entries[type].normalImage;
    item->highImageS = entries[type].highImage;
    item->type = Type(type);
    return item;
}
