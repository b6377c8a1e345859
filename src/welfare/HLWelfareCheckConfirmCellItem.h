#pragma once

#include "photopicker/HLPhotoItem.h"
#include "welfare/HLWelfareCheckActivityItem.h"
#include "welfare/HLWelfareCheckConfirmPicItem.h"
#include "welfare/HLWelfareCheckSellerItem.h"

#include <QList>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

// One row of the cash-back verification form. The form and its cells share a row, so rows live in
// std::shared_ptr and are told apart by identity.
class HLWelfareCheckConfirmCellItem {
public:
    using Pic = std::shared_ptr<HLWelfareCheckConfirmPicItem>;
    // What a row is; it alone decides the row's cell, title and role. `cellType` holds it as its number.
    enum class Kind : quint64 {
        Name = 0,
        Seller = 1,
        OrderType = 2,
        Activity = 3,
        UserName = 4,
        Phone = 5,
        Order = 6,
        Amount = 7,
        Cashback = 8,
        CashbackMoney = 9,
        OrderPic = 10,
        PayPic = 11,
        Remark = 12,
        PayType = 13,
    };

    static std::shared_ptr<HLWelfareCheckConfirmCellItem> factoryNameItem();
    static std::shared_ptr<HLWelfareCheckConfirmCellItem> factorySellerItem();
    static std::shared_ptr<HLWelfareCheckConfirmCellItem> factoryOrderTypeItem();
    static std::shared_ptr<HLWelfareCheckConfirmCellItem> factoryActivityItem();
    static std::shared_ptr<HLWelfareCheckConfirmCellItem> factoryUserNameItem();
    static std::shared_ptr<HLWelfareCheckConfirmCellItem> factoryPhoneItem();
    static std::shared_ptr<HLWelfareCheckConfirmCellItem> factoryOrderItem();
    static std::shared_ptr<HLWelfareCheckConfirmCellItem> factoryAmountItem();
    static std::shared_ptr<HLWelfareCheckConfirmCellItem> factoryCashbackItem();
    static std::shared_ptr<HLWelfareCheckConfirmCellItem> factoryCashbackMoneyItem();
    static std::shared_ptr<HLWelfareCheckConfirmCellItem> factoryOrderPicItem();
    static std::shared_ptr<HLWelfareCheckConfirmCellItem> factoryPayPicItem();
    static std::shared_ptr<HLWelfareCheckConfirmCellItem> factoryRemarkItem();
    static std::shared_ptr<HLWelfareCheckConfirmCellItem> factoryPayTypeItem();

    // The first row of the kind among `rows`, if there is one.
    static std::shared_ptr<HLWelfareCheckConfirmCellItem> firstOfKind(
        const std::vector<std::shared_ptr<HLWelfareCheckConfirmCellItem>> &rows, Kind kind);

    // The row's "add" tile, made on first use and the same object ever after.
    Pic defaultItem();
    // Adds a picture and keeps the "add" tile last.
    void insertPic(const Pic &pic);
    // One new picture without an address per picked photo, in order; the "add" tile stays last.
    void insertPics(const QList<HLPhotoItemPtr> &items);
    // Removes that very picture and keeps the "add" tile last; the "add" tile itself stays.
    void deletePic(const Pic &pic);
    // The pictures without the "add" tile, in order.
    std::vector<Pic> realPictures() const;

    Kind kind() const { return Kind(cellType); }
    bool isPictureRow() const { return kind() == Kind::OrderPic || kind() == Kind::PayPic; }

    quint64 cellType = 0;  // a Kind; read it through kind()
    int index = 0;         // the choice of a choice row, -1 for none
    QString content;
    std::vector<Pic> picList;  // picture rows only: the pictures, then the "add" tile
    std::optional<HLWelfareCheckActivityItem> selectActivity;
    std::optional<HLWelfareCheckSellerItem> selectSeller;
    bool disableEdit = false;

private:
    static std::shared_ptr<HLWelfareCheckConfirmCellItem> make(Kind kind);
    static std::shared_ptr<HLWelfareCheckConfirmCellItem> makePictureRow(Kind kind);
    void moveDefaultItemLast();

    Pic defaultItem_;
};
