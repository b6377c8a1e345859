/*
 * Turns a homeowner detail record into the maintenance screen's row models and translates its
 * coded fields. kRows holds one definition per edit type, stored at that edit type's index. Each
 * definition gives the title, the cell type, the record property read by name, how the value is
 * shown and the text limit. rows() builds blank models from it, and rows(record) fills them
 * through Qt's property system. textForCode, codeForText and fixedList share codeTable, so a code
 * is its table position plus one.
 */
#include "customers/OVCustomerEditTable.h"

#include "platform/foundation/Json.h"
#include "uikit/OVDateHelper.h"

#include <QMetaProperty>
#include <array>

using namespace Qt::StringLiterals;

namespace {

using T = OVCustomerEditTable;

// How a row turns its field into what it shows.
enum class Shown { Text, Code, Date, Compound, Residence };

// field names a property of OVCustomerEditModel; maxCount is 0 on every row but the name.
struct RowDefinition {
    const char16_t *title;
    quint64 cellType;
    const char *field;
    Shown shown;
    qint32 maxCount;
};

// Indexed by edit type.
const std::array<RowDefinition, T::kRowCount> kRows{{
    {u"业主姓名：", T::kTextCell, "contacts_name", Shown::Text, 10},
    {u"电话：", T::kTextCell, "contacts_mobile", Shown::Text, 0},
    {u"性别：", T::kTextCell, "sex", Shown::Code, 0},
    {u"年龄：", T::kTextCell, "age", Shown::Code, 0},
    {u"是否结婚", T::kTextCell, "marry", Shown::Code, 0},
    {u"有无对象", T::kTextCell, "lover", Shown::Code, 0},
    {u"是否交房", T::kTextCell, "get_house", Shown::Code, 0},
    {u"是否有车", T::kTextCell, "car", Shown::Code, 0},
    {u"交房小区：", T::kSubTextCell, "xiaoqu_name", Shown::Compound, 0},
    {u"交房楼号：", T::kTextCell, "floor", Shown::Text, 0},
    {u"交房期数：", T::kTextCell, "stage", Shown::Code, 0},
    {u"现居住地：", T::kTextCell, "residence", Shown::Residence, 0},
    {u"交房时间：", T::kTextCell, "submit_house_time", Shown::Date, 0},
    {u"入住紧急程度：", T::kTextCell, "urgent", Shown::Code, 0},
    {u"计划装修时间：", T::kTextCell, "plan_time", Shown::Date, 0},
    {u"预计入住时间：", T::kTextCell, "zhu_time", Shown::Date, 0},
    {u"收件地址：", T::kTextCell, "mail_addr", Shown::Text, 0},
    {u"装修进度：", T::kProgressCell, "progress_str", Shown::Text, 0},
}};

// The texts of codes "1", "2", ... of a coded row; empty for rows without codes.
QStringList codeTable(quint64 editType) {
    // The partner and car rows share one table. Code n is entry n-1: age code "5" is "50岁以上".
    switch (editType) {
        case T::kSex:
            return {u"男"_s, u"女"_s};
        case T::kAge:
            return {u"10-20"_s, u"21-30"_s, u"31-40"_s, u"41-50"_s, u"50岁以上"_s};
        case T::kMarry:
            return {u"已婚"_s, u"未婚"_s};
        case T::kLover:
        case T::kCar:
            return {u"有"_s, u"无"_s};
        case T::kGetHouse:
            return {u"已交房"_s, u"未交房"_s};
        case T::kStage:
            return {u"一期"_s, u"二期"_s, u"三期"_s, u"四期"_s, u"五期"_s, u"六期"_s, u"七期"_s, u"八期"_s};
        case T::kUrgent:
            return {u"不急"_s, u"一般"_s, u"紧急"_s, u"非常紧急"_s};
        default:
            return {};
    }
}

const QString kUnknown = u"未知"_s;

QString fieldValue(const OVCustomerEditModel &record, const char *field) {
    const QMetaObject &meta = OVCustomerEditModel::staticMetaObject;
    // A name that is no property of the model gives an invalid property, and reading it gives an
    // empty text.
    return meta.property(meta.indexOfProperty(field)).readOnGadget(&record).toString();
}

}  // namespace

QList<OVCustomerEditCellModel> OVCustomerEditTable::rows() {
    QList<OVCustomerEditCellModel> rows;
    // editType is the loop index, so each model's editType equals its place both in the list and
    // in kRows.
    for (quint64 editType = 0; editType < kRows.size(); ++editType) {
        const RowDefinition &row = kRows[editType];
        OVCustomerEditCellModel model = OVCustomerEditCellModel::factoryCustomerEditCell(
            QString::fromUtf16(row.title), u""_s, u""_s, false, row.cellType, editType);
        model.maxCount = row.maxCount;
        rows.append(model);
    }
    return rows;
}

QList<OVCustomerEditCellModel> OVCustomerEditTable::rows(const OVCustomerEditModel &record) {
    QList<OVCustomerEditCellModel> shown = rows();
    for (OVCustomerEditCellModel &row : shown) {
        const QString value = fieldValue(record, kRows[row.editType].field);
        // Code rows keep the raw code in mId, so sex "2" shows "女" with mId "2". Date rows keep
        // the seconds, and the compound row keeps its id.
        switch (kRows[row.editType].shown) {
            case Shown::Text:
                row.contentS = value;
                break;
            case Shown::Code:
                row.contentS = textForCode(row.editType, value);
                row.mId = value;
                break;
            case Shown::Date:
                row.contentS = dateText(value);
                row.mId = value;
                break;
            case Shown::Compound:
                row.contentS = value;
                row.subContentS = record.xiaoqu_addr;
                row.mId = record.xiaoqu_id;
                break;
            case Shown::Residence:
                row.contentS = value;
                row.subContentS = record.custom_location;
                break;
        }
    }
    return shown;
}

QString OVCustomerEditTable::textForCode(quint64 editType, const QString &code) {
    const QStringList table = codeTable(editType);
    // Compared before subtracting: a code read as the smallest 64-bit number has no number below it.
    const qint64 number = platform::integerValue(code);
    // Age code "6" is past the five entries and "0" is below 1, so both give "未知".
    return number >= 1 && number <= table.size() ? table.at(number - 1) : kUnknown;
}

QString OVCustomerEditTable::codeForText(quint64 editType, const QString &text) {
    const qsizetype index = codeTable(editType).indexOf(text);
    // "已婚" is index 0 of the married table and is saved as "1"; "未知" from fixedList is in no table
    // and becomes "0".
    return QString::number(index + 1);  // not found (-1) gives "0"
}

QString OVCustomerEditTable::dateText(const QString &seconds) {
    // Past the last day a date is written with (9999-12-31) the seconds mean no day either.
    constexpr qint64 kLastSecond = 253402300799;
    const qint64 value = platform::integerValue(seconds);
    // 0 and negatives give "未知"; only values from 1 up to kLastSecond reach the formatter.
    if (value < 1 || value > kLastSecond) return kUnknown;
    return OVDateHelper::helperForcalculateDateWithTimestamp(QJsonValue(seconds), 1);
}

QStringList OVCustomerEditTable::fixedList(quint64 editType) {
    switch (editType) {
        case kMarry:
        case kLover:
        case kGetHouse:
        case kCar:
            // Putting "未知" first makes each choice's position equal its code: the married list is
            // 未知, 已婚, 未婚, saved as "0", "1", "2".
            return QStringList{kUnknown} + codeTable(editType);
        default:
            return {};
    }
}
