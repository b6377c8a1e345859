#pragma once

#include <QString>
#include <memory>

// One item of the home screen's feature grid: the feature type, its title and its two icons.
class OVMainBottomMenuModel {
public:
    // The features of the grid; the value is what the grid reports for a tap.
    enum Type : quint64 {
        MyCustomer = 0,     // "我的业主"
        DataVisit,          // "数据回访"
        BusTransfer,        // "大巴车接送"
        SellerCheckTicket,  // "商家检票"
        GrantGift,          // "发放礼品"
        TurnToCash,         // "余额转现金"
        Redeem,             // "兑奖"
        SaleTicket,         // "现场售票"
        OrderBooks,         // "订单本"
        SaleGift,           // "商家礼品"
        WelfareCheck,       // "福利核销"
    };

    // A new item for a feature type; any value outside the types gives nothing.
    static std::shared_ptr<OVMainBottomMenuModel> factoryMenuItemWithType(quint64 type);

    QString title;
    QString normalImageS;
    QString highImageS;
    Type type = MyCustomer;
};
