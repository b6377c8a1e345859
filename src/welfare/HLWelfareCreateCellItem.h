/*
 * Declares the record for one row of a welfare-offer creation form. Each of the 18 static
 * factories fixes the row's kind in cellType. The remaining fields hold what the row collects and
 * start empty, zero or false.
 */
#pragma once

#include <QString>

// One row of a welfare-offer creation form: a plain record made by one factory per kind of row.
struct HLWelfareCreateCellItem {
    // Each factory returns a new record by value, so callers get an independent row every time.
    static HLWelfareCreateCellItem factoryNameItem();
    static HLWelfareCreateCellItem factoryCategoryItem();
    static HLWelfareCreateCellItem factoryCouponAmountItem();
    static HLWelfareCreateCellItem factoryCouponConditionItem();
    static HLWelfareCreateCellItem factoryBeginDateItem();
    static HLWelfareCreateCellItem factoryEndDateItem();
    static HLWelfareCreateCellItem factoryInstructionsItem();
    static HLWelfareCreateCellItem factoryTotalCountItem();
    static HLWelfareCreateCellItem factoryPersonCountItem();
    static HLWelfareCreateCellItem factoryRepeatGetItem();
    static HLWelfareCreateCellItem factoryEnableItem();
    static HLWelfareCreateCellItem factoryCashbackItem();
    static HLWelfareCreateCellItem factoryGiftPicItem();
    static HLWelfareCreateCellItem factoryWelfareInfoItem();
    static HLWelfareCreateCellItem factoryTotalInfoItem();
    static HLWelfareCreateCellItem factoryPersonInfoItem();
    static HLWelfareCreateCellItem factoryRepeatInfoItem();
    static HLWelfareCreateCellItem factoryMoreInfoItem();

    // The factories give each of the 18 kinds its own value. A default-built record also has 0,
    // the same as the name row.
    quint64 cellType = 0;  // 0 to 17
    QString content;
    quint64 categoryType = 0;
    QString filePath;
    QString fileUrl;
    // A false starting value, together with a limitedCount of 0, is what every factory leaves in
    // place.
    bool limited = false;
    int limitedCount = 0;
    bool enable = false;
};
