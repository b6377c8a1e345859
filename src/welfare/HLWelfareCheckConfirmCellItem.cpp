#include "welfare/HLWelfareCheckConfirmCellItem.h"

#include <algorithm>

using Row = std::shared_ptr<HLWelfareCheckConfirmCellItem>;

Row HLWelfareCheckConfirmCellItem::make(quint64 type) {
    auto row = std::make_shared<HLWelfareCheckConfirmCellItem>();
    row->cellType = type;
    return row;
}

Row HLWelfareCheckConfirmCellItem::makePictureRow(quint64 type) {
    Row row = make(type);
    row->picList.push_back(row->defaultItem());
    return row;
}

Row HLWelfareCheckConfirmCellItem::factoryNameItem() {
    return make(0);
}
Row HLWelfareCheckConfirmCellItem::factorySellerItem() {
    return make(1);
}
Row HLWelfareCheckConfirmCellItem::factoryOrderTypeItem() {
    return make(2);
}
Row HLWelfareCheckConfirmCellItem::factoryActivityItem() {
    return make(3);
}
Row HLWelfareCheckConfirmCellItem::factoryUserNameItem() {
    return make(4);
}
Row HLWelfareCheckConfirmCellItem::factoryPhoneItem() {
    return make(5);
}
Row HLWelfareCheckConfirmCellItem::factoryOrderItem() {
    return make(6);
}
Row HLWelfareCheckConfirmCellItem::factoryAmountItem() {
    return make(7);
}
Row HLWelfareCheckConfirmCellItem::factoryCashbackItem() {
    return make(8);
}
Row HLWelfareCheckConfirmCellItem::factoryCashbackMoneyItem() {
    return make(9);
}
Row HLWelfareCheckConfirmCellItem::factoryOrderPicItem() {
    return makePictureRow(10);
}
Row HLWelfareCheckConfirmCellItem::factoryPayPicItem() {
    return makePictureRow(11);
}
Row HLWelfareCheckConfirmCellItem::factoryRemarkItem() {
    return make(12);
}
Row HLWelfareCheckConfirmCellItem::factoryPayTypeItem() {
    return make(13);
}

HLWelfareCheckConfirmCellItem::Pic HLWelfareCheckConfirmCellItem::defaultItem() {
    if (!defaultItem_) {
        defaultItem_ = std::make_shared<HLWelfareCheckConfirmPicItem>();
        defaultItem_->isDefalut = true;
    }
    return defaultItem_;
}

void HLWelfareCheckConfirmCellItem::insertPic(const Pic &pic) {
    if (!pic) return;
    picList.push_back(pic);
    moveDefaultItemLast();
}

void HLWelfareCheckConfirmCellItem::insertPics(const QList<HLPhotoItemPtr> &items) {
    for (const HLPhotoItemPtr &item : items) {
        if (!item) continue;
        auto pic = std::make_shared<HLWelfareCheckConfirmPicItem>();
        pic->filename = item->filename;
        pic->filepath = item->filepath;
        pic->imageSize = item->imageSize();
        picList.push_back(pic);
    }
    moveDefaultItemLast();
}

void HLWelfareCheckConfirmCellItem::deletePic(const Pic &pic) {
    if (!pic || pic == defaultItem()) return;
    std::erase(picList, pic);
    moveDefaultItemLast();
}

void HLWelfareCheckConfirmCellItem::moveDefaultItemLast() {
    const Pic add = defaultItem();
    std::erase(picList, add);
    picList.push_back(add);
}
