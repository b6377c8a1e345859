/*
 * Makes the rows of the welfare-offer creation form. Each factory returns a fresh record that
 * differs from a default one only in cellType. The factories number the kinds 0 to 17 in the order
 * they are declared, and no two of them share a number. Every other field starts empty, zero or
 * false for whoever fills the row in later.
 */
#include "welfare/HLWelfareCreateCellItem.h"

namespace {

// Builds a default record and sets only its type. Content, category, paths, limit and flags keep
// their defaults.
HLWelfareCreateCellItem rowOf(quint64 type) {
    HLWelfareCreateCellItem row;
    row.cellType = type;
    return row;
}

}  // namespace

HLWelfareCreateCellItem HLWelfareCreateCellItem::factoryNameItem() {
    // The name row takes type 0, the start of the numbering.
    return rowOf(0);
}
HLWelfareCreateCellItem HLWelfareCreateCellItem::factoryCategoryItem() {
    return rowOf(1);
}
HLWelfareCreateCellItem HLWelfareCreateCellItem::factoryCouponAmountItem() {
    return rowOf(2);
}
HLWelfareCreateCellItem HLWelfareCreateCellItem::factoryCouponConditionItem() {
    return rowOf(3);
}
HLWelfareCreateCellItem HLWelfareCreateCellItem::factoryBeginDateItem() {
    return rowOf(4);
}
HLWelfareCreateCellItem HLWelfareCreateCellItem::factoryEndDateItem() {
    return rowOf(5);
}
HLWelfareCreateCellItem HLWelfareCreateCellItem::factoryInstructionsItem() {
    return rowOf(6);
}
HLWelfareCreateCellItem HLWelfareCreateCellItem::factoryTotalCountItem() {
    // The total-count row takes type 7.
    return rowOf(7);
}
HLWelfareCreateCellItem HLWelfareCreateCellItem::factoryPersonCountItem() {
    return rowOf(8);
}
// The repeat-get row takes type 9.
HLWelfareCreateCellItem HLWelfareCreateCellItem::factoryRepeatGetItem() {
    return rowOf(9);
}
HLWelfareCreateCellItem HLWelfareCreateCellItem::factoryEnableItem() {
    return rowOf(10);
}
HLWelfareCreateCellItem HLWelfareCreateCellItem::factoryCashbackItem() {
    return rowOf(11);
}
// The gift-picture row takes type 12. Like every other row, it starts with an empty filePath and
// fileUrl.
HLWelfareCreateCellItem HLWelfareCreateCellItem::factoryGiftPicItem() {
    return rowOf(12);
}
// Types 13 to 17 belong to the info rows that follow the input rows.
HLWelfareCreateCellItem HLWelfareCreateCellItem::factoryWelfareInfoItem() {
    return rowOf(13);
}
HLWelfareCreateCellItem HLWelfareCreateCellItem::factoryTotalInfoItem() {
    return rowOf(14);
}
HLWelfareCreateCellItem HLWelfareCreateCellItem::factoryPersonInfoItem() {
    return rowOf(15);
}
HLWelfareCreateCellItem HLWelfareCreateCellItem::factoryRepeatInfoItem() {
    return rowOf(16);
}
// The more-info row takes type 17, the highest number any factory gives.
HLWelfareCreateCellItem HLWelfareCreateCellItem::factoryMoreInfoItem() {
    return rowOf(17);
}
