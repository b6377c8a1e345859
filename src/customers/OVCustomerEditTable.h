#pragma once

#include "customers/OVCustomerEditCellModel.h"
#include "customers/OVCustomerEditModel.h"

#include <QList>
#include <QString>
#include <QStringList>

// What the homeowner maintenance screen shows of a detail record, as tables: the eighteen rows with
// their titles, row views and the fields behind them, the code tables of the coded fields, the date rule
// and the fixed choice lists.
class OVCustomerEditTable {
public:
    // The rows by the field they edit, in the order shown; the row's identity.
    enum EditType : quint64 {
        kName,
        kPhone,
        kSex,
        kAge,
        kMarry,
        kLover,
        kGetHouse,
        kCar,
        kCompound,
        kFloor,
        kStage,
        kResidence,
        kSubmitHouseTime,
        kUrgent,
        kPlanTime,
        kZhuTime,
        kMailAddr,
        kProgress,
    };
    static constexpr int kRowCount = kProgress + 1;

    // The row views: one line; a second, smaller line; a switch; a progress bar with a count.
    enum CellType : quint64 { kTextCell, kSubTextCell, kSwitchCell, kProgressCell };

    // Every row, empty and off, in edit-type order; only the name row limits its text (10).
    static QList<OVCustomerEditCellModel> rows();
    // The rows showing the record: codes as their texts with the code in mId, dates by the date rule with
    // the seconds in mId, the compound with its address below and its id in mId, the residence with its
    // coordinate below.
    static QList<OVCustomerEditCellModel> rows(const OVCustomerEditModel &record);

    // The text of a coded field's code ("2" of the sex row is "女"); "未知" for anything outside the
    // row's table, and for rows without a table.
    static QString textForCode(quint64 editType, const QString &code);
    // The code saved for a chosen text; "0" for a text outside the row's table.
    static QString codeForText(quint64 editType, const QString &text);
    // "未知" when the seconds' integer value is below 1 or past the year 9999, else the day as "yyyy-MM-dd".
    static QString dateText(const QString &seconds);
    // The fixed choices of the married, partner, handed-over and car rows, "未知" first; empty for the
    // other rows.
    static QStringList fixedList(quint64 editType);
};
