/*
 * Makes form rows and keeps their picture lists in order. Every factory builds a row whose
 * cellType holds its Kind, and the two picture kinds start out holding only the row's "add" tile.
 * Each change to the list ends in moveDefaultItemLast, so the tile stays the one last entry. The
 * tile is found by identity, which is why defaultItem returns the same object every time.
 */
#include "welfare/HLWelfareCheckConfirmCellItem.h"

#include <algorithm>
#include <iterator>

using Row = std::shared_ptr<HLWelfareCheckConfirmCellItem>;

Row HLWelfareCheckConfirmCellItem::make(Kind kind) {
    auto row = std::make_shared<HLWelfareCheckConfirmCellItem>();
    // Stores the Kind's number, which kind() turns back into the same Kind.
    row->cellType = quint64(kind);
    return row;
}

Row HLWelfareCheckConfirmCellItem::makePictureRow(Kind kind) {
    Row row = make(kind);
    // A new picture row therefore starts as just [add].
    row->picList.push_back(row->defaultItem());
    return row;
}

Row HLWelfareCheckConfirmCellItem::factoryNameItem() {
    return make(Kind::Name);
}
Row HLWelfareCheckConfirmCellItem::factorySellerItem() {
    return make(Kind::Seller);
}
Row HLWelfareCheckConfirmCellItem::factoryOrderTypeItem() {
    return make(Kind::OrderType);
}
Row HLWelfareCheckConfirmCellItem::factoryActivityItem() {
    return make(Kind::Activity);
}
Row HLWelfareCheckConfirmCellItem::factoryUserNameItem() {
    return make(Kind::UserName);
}
Row HLWelfareCheckConfirmCellItem::factoryPhoneItem() {
    return make(Kind::Phone);
}
Row HLWelfareCheckConfirmCellItem::factoryOrderItem() {
    return make(Kind::Order);
}
Row HLWelfareCheckConfirmCellItem::factoryAmountItem() {
    return make(Kind::Amount);
}
Row HLWelfareCheckConfirmCellItem::factoryCashbackItem() {
    return make(Kind::Cashback);
}
Row HLWelfareCheckConfirmCellItem::factoryCashbackMoneyItem() {
    return make(Kind::CashbackMoney);
}
Row HLWelfareCheckConfirmCellItem::factoryOrderPicItem() {
    return makePictureRow(Kind::OrderPic);
}
Row HLWelfareCheckConfirmCellItem::factoryPayPicItem() {
    return makePictureRow(Kind::PayPic);
}
Row HLWelfareCheckConfirmCellItem::factoryRemarkItem() {
    return make(Kind::Remark);
}
Row HLWelfareCheckConfirmCellItem::factoryPayTypeItem() {
    return make(Kind::PayType);
}

Row HLWelfareCheckConfirmCellItem::firstOfKind(const std::vector<Row> &rows, Kind kind) {
    const auto found =
        std::find_if(rows.begin(), rows.end(), [kind](const Row &row) { return row->kind() == kind; });
    // nullptr when no row has the kind, including when rows is empty.
    return found == rows.end() ? nullptr : *found;
}

HLWelfareCheckConfirmCellItem::Pic HLWelfareCheckConfirmCellItem::defaultItem() {
    // Made once and then reused; deletePic, moveDefaultItemLast and the erase calls compare
    // pointers, so a second tile object would not be found.
    if (!defaultItem_) {
        defaultItem_ = std::make_shared<HLWelfareCheckConfirmPicItem>();
        defaultItem_->isDefalut = true;
    }
    return defaultItem_;
}

void HLWelfareCheckConfirmCellItem::insertPic(const Pic &pic) {
    // A null picture changes nothing.
    if (!pic) return;
    picList.push_back(pic);
    moveDefaultItemLast();
}

void HLWelfareCheckConfirmCellItem::insertPics(const QList<HLPhotoItemPtr> &items) {
    for (const HLPhotoItemPtr &item : items) {
        if (!item) continue;
        // Copies name, path and size from the picked photo but sets no fileUrl, so the picture
        // counts as not yet uploaded.
        auto pic = std::make_shared<HLWelfareCheckConfirmPicItem>();
        pic->filename = item->filename;
        pic->filepath = item->filepath;
        pic->imageSize = item->imageSize();
        picList.push_back(pic);
    }
    // Done once after the loop: [a, add] plus x and y becomes [a, add, x, y], then [a, x, y, add].
    moveDefaultItemLast();
}

void HLWelfareCheckConfirmCellItem::deletePic(const Pic &pic) {
    // The tile is refused, so a row always keeps it; std::erase removes every entry holding that
    // pointer.
    if (!pic || pic == defaultItem()) return;
    std::erase(picList, pic);
    moveDefaultItemLast();
}

std::vector<HLWelfareCheckConfirmCellItem::Pic> HLWelfareCheckConfirmCellItem::realPictures() const {
    std::vector<Pic> pictures;
    std::copy_if(picList.begin(), picList.end(), std::back_inserter(pictures),
                 [](const Pic &pic) { return !pic->isDefalut; });
    return pictures;
}

// Calling defaultItem here creates the tile if there is none yet, so a row without one gains it.
void HLWelfareCheckConfirmCellItem::moveDefaultItemLast() {
    const Pic add = defaultItem();
    // Erase removes the tile wherever it is, or nothing, and the append puts back exactly one, at
    // the end.
    std::erase(picList, add);
    picList.push_back(add);
}
