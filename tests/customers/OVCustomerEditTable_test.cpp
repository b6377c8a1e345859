/*
 * Tests the static table behind the customer maintenance screen. It covers the eighteen row
 * templates in edit-type order, turning a field's code into its shown text and back, the date text
 * made from a count of seconds, the fixed choice lists, and filling every row from a server
 * record. Most tests run a table of cases through one static call, so a new code or field is
 * checked by adding a case.
 */
#include "customers/OVCustomerEditTable.h"
#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVReqRecords.h"

#include <gtest/gtest.h>
#include <QDate>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaProperty>

using namespace Qt::StringLiterals;
using T = OVCustomerEditTable;

namespace {

// Each row's editType equals its index, which lets later tests index rows by the edit-type
// constants. Only the compound row uses the sub-text cell and only the last row the progress cell,
// and every template starts empty and unset.
TEST(OVCustomerEditTable, EighteenRowsInEditTypeOrder) {
    const struct {
        QString title;
        quint64 cellType;
    } expected[] = {
        {u"业主姓名："_s, T::kTextCell},     {u"电话："_s, T::kTextCell},
        {u"性别："_s, T::kTextCell},         {u"年龄："_s, T::kTextCell},
        {u"是否结婚"_s, T::kTextCell},       {u"有无对象"_s, T::kTextCell},
        {u"是否交房"_s, T::kTextCell},       {u"是否有车"_s, T::kTextCell},
        {u"交房小区："_s, T::kSubTextCell},  {u"交房楼号："_s, T::kTextCell},
        {u"交房期数："_s, T::kTextCell},     {u"现居住地："_s, T::kTextCell},
        {u"交房时间："_s, T::kTextCell},     {u"入住紧急程度："_s, T::kTextCell},
        {u"计划装修时间："_s, T::kTextCell}, {u"预计入住时间："_s, T::kTextCell},
        {u"收件地址："_s, T::kTextCell},     {u"装修进度："_s, T::kProgressCell},
    };
    // The expected table has eighteen entries, so the size check must hold before the loop indexes
    // into it.
    const QList<OVCustomerEditCellModel> rows = T::rows();
    ASSERT_EQ(rows.size(), 18);
    for (int i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i].editType, quint64(i));
        EXPECT_EQ(rows[i].titleS, expected[i].title);
        EXPECT_EQ(rows[i].cellType, expected[i].cellType);
        EXPECT_EQ(rows[i].maxCount, i == T::kName ? 10 : 0) << "only the name is limited";
        EXPECT_TRUE(rows[i].contentS.isEmpty());
        EXPECT_TRUE(rows[i].subContentS.isEmpty());
        EXPECT_FALSE(rows[i].state);
    }
}

// Codes are read as numbers: "04" reads like 4, while empty, null, negative, non-numeric or
// out-of-table codes all read as "未知". The floor field has no code table, so even "1" is unknown.
TEST(OVCustomerEditTable, CodesShowTheirTextsAndAnythingElseIsUnknown) {
    const struct {
        quint64 editType;
        QString code;
        QString text;
    } cases[] = {
        {T::kSex, u"1"_s, u"男"_s},          {T::kSex, u"2"_s, u"女"_s},
        {T::kSex, u"0"_s, u"未知"_s},        {T::kSex, u"9"_s, u"未知"_s},
        {T::kSex, u""_s, u"未知"_s},         {T::kSex, QString(), u"未知"_s},
        {T::kSex, u"-1"_s, u"未知"_s},       {T::kSex, u"男"_s, u"未知"_s},
        {T::kAge, u"5"_s, u"50岁以上"_s},    {T::kAge, u"6"_s, u"未知"_s},
        {T::kMarry, u"2"_s, u"未婚"_s},      {T::kLover, u"1"_s, u"有"_s},
        {T::kGetHouse, u"1"_s, u"已交房"_s}, {T::kCar, u"2"_s, u"无"_s},
        {T::kStage, u"8"_s, u"八期"_s},      {T::kStage, u"9"_s, u"未知"_s},
        {T::kUrgent, u"4"_s, u"非常紧急"_s}, {T::kUrgent, u"04"_s, u"非常紧急"_s},
        {T::kFloor, u"1"_s, u"未知"_s},
    };
    // Both the field and the code are traced, so a failing case names the pair.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.editType);
        SCOPED_TRACE(c.code.toStdString());
        EXPECT_EQ(T::textForCode(c.editType, c.code), c.text);
    }
}

// Codes and seconds are the server's texts: numbers past 64 bits, at its edges and odd shapes read as
// unknown in every field, without overflowing on the way.
TEST(OVCustomerEditTable, ExtremeNumbersInEveryFieldReadAsUnknown) {
    const QString extremes[] = {
        u"-99999999999999999999"_s,
        u"99999999999999999999"_s,
        u"-9223372036854775808"_s,
        u"9223372036854775807"_s,
        u"-9223372036854775809"_s,
        u"9223372036854775808"_s,
        u"-0"_s,
        u"+-1"_s,
    };
    const QMetaObject &meta = OVCustomerEditModel::staticMetaObject;
    // Each extreme text is written into the model in turn, and the resulting rows are checked for
    // every coded and dated field.
    for (const QString &extreme : extremes) {
        SCOPED_TRACE(extreme.toStdString());
        // Only properties declared by the model itself, from propertyOffset on, receive the text,
        // so every record field gets it and inherited ones do not.
        OVCustomerEditModel record;
        for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i)
            meta.property(i).writeOnGadget(&record, extreme);
        const QList<OVCustomerEditCellModel> rows = T::rows(record);
        ASSERT_EQ(rows.size(), T::kRowCount);
        // Each coded field must read "未知" both through textForCode and in the row built from the
        // record.
        for (quint64 coded :
             {T::kSex, T::kAge, T::kMarry, T::kLover, T::kGetHouse, T::kCar, T::kStage, T::kUrgent}) {
            EXPECT_EQ(T::textForCode(coded, extreme), u"未知"_s) << coded;
            EXPECT_EQ(rows.at(int(coded)).contentS, u"未知"_s) << coded;
        }
        // Dated fields may show either "未知" or a well-formed date; the test only rules out
        // anything else.
        for (quint64 dated : {T::kSubmitHouseTime, T::kPlanTime, T::kZhuTime}) {
            const QString shown = rows.at(int(dated)).contentS;
            EXPECT_TRUE(shown == u"未知"_s || QDate::fromString(shown, u"yyyy-MM-dd"_s).isValid())
                << dated << ": " << shown.toStdString();
        }
    }
}

// A text found in the field's table saves its code. A text from another field, one missing from
// the table such as "60岁以上", or an empty text saves "0".
TEST(OVCustomerEditTable, AChosenTextSavesItsCodeAndATextOutsideTheTableSavesZero) {
    const struct {
        quint64 editType;
        QString text;
        QString code;
    } cases[] = {
        {T::kSex, u"女"_s, u"2"_s},          {T::kAge, u"41-50"_s, u"4"_s},  {T::kAge, u"60岁以上"_s, u"0"_s},
        {T::kAge, u"男"_s, u"0"_s},          {T::kMarry, u"未知"_s, u"0"_s}, {T::kLover, u"无"_s, u"2"_s},
        {T::kGetHouse, u"未交房"_s, u"2"_s}, {T::kCar, u"有"_s, u"1"_s},     {T::kStage, u"三期"_s, u"3"_s},
        {T::kUrgent, u"紧急"_s, u"3"_s},     {T::kUrgent, u""_s, u"0"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(T::codeForText(c.editType, c.text), c.code);
    }
}

// Seconds below one, empty, null or non-numeric input read as unknown. One second shows
// 1970-01-01, and 1719763200 shows 2024-07-01.
TEST(OVCustomerEditTable, DatesBelowOneSecondAreUnknown) {
    const struct {
        QString seconds;
        QString text;
    } cases[] = {
        {u"0"_s, u"未知"_s},
        {u"-5"_s, u"未知"_s},
        {u""_s, u"未知"_s},
        {QString(), u"未知"_s},
        {u"abc"_s, u"未知"_s},
        {u"1"_s, u"1970-01-01"_s},
        {u"1719763200"_s, u"2024-07-01"_s},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(T::dateText(c.seconds), c.text) << c.seconds.toStdString();
    }
}

// In each fixed list the index equals the code: for marry, 0 is unknown, 1 is 已婚 and 2 is 未婚,
// matching textForCode. Sex has no fixed list.
TEST(OVCustomerEditTable, TheFixedListsStartWithUnknown) {
    EXPECT_EQ(T::fixedList(T::kMarry), (QStringList{u"未知"_s, u"已婚"_s, u"未婚"_s}));
    EXPECT_EQ(T::fixedList(T::kLover), (QStringList{u"未知"_s, u"有"_s, u"无"_s}));
    EXPECT_EQ(T::fixedList(T::kGetHouse), (QStringList{u"未知"_s, u"已交房"_s, u"未交房"_s}));
    EXPECT_EQ(T::fixedList(T::kCar), (QStringList{u"未知"_s, u"有"_s, u"无"_s}));
    EXPECT_TRUE(T::fixedList(T::kSex).isEmpty());
}

// The record as the server sends it, numbers where texts are kept, and a key the record does not know.
TEST(OVCustomerEditTable, RowsShowTheRecord) {
    // The JSON mixes numbers, null and empty strings in text fields, and the record loader has to
    // accept all of them.
    const OVCustomerEditModel record = OVReqRecords::filled<OVCustomerEditModel>(QJsonDocument::fromJson(R"({
        "contacts_name": "李娜", "contacts_mobile": "13812345678", "sex": 2, "age": "9", "marry": "1",
        "lover": null, "get_house": "", "car": 1, "xiaoqu_id": 77, "xiaoqu_name": "世茂滨江花园",
        "xiaoqu_addr": "浦东新区潍坊西路1弄", "floor": "6号楼", "stage": "2", "residence": "仁恒河滨花园",
        "custom_location": "121.520127,31.228411", "submit_house_time": 1719763200, "urgent": 3,
        "plan_time": "0", "zhu_time": -5, "mail_addr": "潍坊西路2弄", "progress_str": "1,2",
        "new_server_field": "ignored"})")
                                                                                     .object());
    // Every row, unknown key or not, is built, so the size stays eighteen.
    const QList<OVCustomerEditCellModel> rows = T::rows(record);
    ASSERT_EQ(rows.size(), 18);
    // mId keeps the raw code or seconds even when the text reads unknown ("9" for age, "-5" for
    // zhu time). A null lover leaves mId empty, the compound carries its address as sub text and
    // its id, and the residence carries its coordinates as sub text.
    const struct {
        quint64 editType;
        QString content, subContent, id;
    } expected[] = {
        {T::kName, u"李娜"_s, {}, {}},
        {T::kPhone, u"13812345678"_s, {}, {}},
        {T::kSex, u"女"_s, {}, u"2"_s},
        {T::kAge, u"未知"_s, {}, u"9"_s},
        {T::kMarry, u"已婚"_s, {}, u"1"_s},
        {T::kLover, u"未知"_s, {}, {}},
        {T::kGetHouse, u"未知"_s, {}, {}},
        {T::kCar, u"有"_s, {}, u"1"_s},
        {T::kCompound, u"世茂滨江花园"_s, u"浦东新区潍坊西路1弄"_s, u"77"_s},
        {T::kFloor, u"6号楼"_s, {}, {}},
        {T::kStage, u"二期"_s, {}, u"2"_s},
        {T::kResidence, u"仁恒河滨花园"_s, u"121.520127,31.228411"_s, {}},
        {T::kSubmitHouseTime, u"2024-07-01"_s, {}, u"1719763200"_s},
        {T::kUrgent, u"紧急"_s, {}, u"3"_s},
        {T::kPlanTime, u"未知"_s, {}, u"0"_s},
        {T::kZhuTime, u"未知"_s, {}, u"-5"_s},
        {T::kMailAddr, u"潍坊西路2弄"_s, {}, {}},
        {T::kProgress, u"1,2"_s, {}, {}},
    };
    for (const auto &e : expected) {
        SCOPED_TRACE(e.editType);
        const OVCustomerEditCellModel &row = rows[int(e.editType)];
        EXPECT_EQ(row.contentS, e.content);
        EXPECT_EQ(row.subContentS, e.subContent);
        EXPECT_EQ(row.mId, e.id);
        EXPECT_EQ(row.maxCount, e.editType == T::kName ? 10 : 0);
    }
}

}  // namespace
