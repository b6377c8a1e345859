/*
 * Tests how server reply objects become record types, through either OVReqRecords::filled or
 * platform::map, and how the resulting records behave. A typed suite runs every record and way
 * pair listed in Records. RecordWay finds each plain property and its reply key through Qt's
 * meta-object, and build runs the chosen conversion and turns the record back into JSON with
 * platform::toJson. The three typed tests compare that JSON with a default record or with the
 * values sent. The plain tests pin single records: phone masking, restart-time truncation, price
 * text, an archive round trip, date display, welfare keys and clock-driven predicates from
 * ClockFixture.
 */
#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVReqRecords.h"
#include "customers/HLChannelItem.h"
#include "customers/HLSourceItem.h"
#include "customers/OVActivityListModel.h"
#include "customers/OVChannelTypeModel.h"
#include "customers/OVCustomerEditModel.h"
#include "customers/OVCustomerModel.h"
#include "customers/OVGardenModel.h"
#include "customers/OVGiftActivityModel.h"
#include "gifts/OVGiftItem.h"
#include "platform/foundation/KeyedArchive.h"
#include "support/ClockFixture.h"
#include "tickets/OVCheckTicketResultModel.h"
#include "tickets/OVTicketEntrance.h"
#include "tickets/OVTurnCashRecordItem.h"
#include "visits/OVAssignMember.h"
#include "visits/OVBusCustomer.h"
#include "visits/OVFairItem.h"
#include "visits/OVVisitItemInfo.h"
#include "visits/OVWinInfo.h"
#include "welfare/HLWelfareItem.h"

#include <gtest/gtest.h>
#include <QJsonDocument>
#include <QMetaProperty>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

// Filled converts through OVReqRecords::filled and Mapped through platform::map; one record type
// can be listed under both, as OVCustomerModel is.
enum class Way { Filled, Mapped };

// Bundles a record type with its conversion, so each TYPED_TEST reads both from TypeParam.
template <typename T, Way W>
struct RecordWay {
    using Record = T;
    static constexpr Way way = W;

    // The reply key each plain property is read from; lists and arrays are left to their own tests.
    static QList<std::pair<QByteArray, QString>> keys() {
        QList<std::pair<QByteArray, QString>> keys;
        const QMetaObject &meta = T::staticMetaObject;
        for (int i = 0; i < meta.propertyCount(); ++i) {
            const QMetaProperty property = meta.property(i);
            if (!isPlain(property.metaType())) continue;
            const QByteArray name = property.name();
            // Mapped asks the record's key map for the key, while Filled uses the property name
            // itself, except that mId is read from "id"; so in the Filled way mId pairs with "id"
            // and ticket_num with "ticket_num".
            const QString key = W == Way::Mapped ? platform::records::keyMapOf<T>().keyFor(name.constData())
                                : name == "mId"  ? u"id"_s
                                                 : QString::fromLatin1(name);
            keys.append({name, key});
        }
        return keys;
    }

    static QJsonObject build(const QJsonObject &reply) {
        // Both ways end in toJson, so tests compare JSON objects and look fields up by property
        // name rather than by reply key.
        return platform::toJson(W == Way::Filled ? OVReqRecords::filled<T>(reply) : platform::map<T>(reply));
    }

    // Only strings, int, long long, unsigned long long, double and bool count as plain; any other
    // property gets no key and goes unchecked by the typed tests.
    static bool isPlain(const QMetaType &type) {
        switch (type.id()) {
            case QMetaType::QString:
            case QMetaType::Int:
            case QMetaType::LongLong:
            case QMetaType::ULongLong:
            case QMetaType::Double:
            case QMetaType::Bool:
                return true;
            default:
                return false;
        }
    }
};

// Empty fixture; TYPED_TEST_SUITE only needs a class template to attach the type list to.
template <typename W>
class EveryRecord : public ::testing::Test {};

using Records = ::testing::Types<
    RecordWay<OVTicketEntrance, Way::Mapped>, RecordWay<OVCheckTicketResultModel, Way::Filled>,
    RecordWay<OVCheckTicketHistoryModel, Way::Filled>, RecordWay<OVTurnCashRecordItem, Way::Mapped>,
    RecordWay<OVActivityListModel, Way::Filled>, RecordWay<OVCustomerModel, Way::Filled>,
    RecordWay<OVCustomerModel, Way::Mapped>, RecordWay<OVCustomerEditModel, Way::Filled>,
    RecordWay<OVChannelTypeModel, Way::Filled>, RecordWay<OVChannelDataModel, Way::Filled>,
    RecordWay<OVGiftActivityModel, Way::Filled>, RecordWay<HLSourceItem, Way::Mapped>,
    RecordWay<HLChannelItem, Way::Mapped>, RecordWay<OVGardenModel, Way::Filled>,
    RecordWay<OVVisitItemInfo, Way::Mapped>, RecordWay<OVWinInfo, Way::Mapped>,
    RecordWay<OVAssignMember, Way::Mapped>, RecordWay<OVFairItem, Way::Mapped>,
    RecordWay<OVFairDateItem, Way::Mapped>, RecordWay<OVBusCustomer, Way::Mapped>,
    RecordWay<OVGiftItem, Way::Mapped>, RecordWay<HLWelfareItem, Way::Mapped>>;
// Each TYPED_TEST below runs once for each of the 22 entries in Records.
TYPED_TEST_SUITE(EveryRecord, Records);

// Every key gets the same value; if two properties share a reply key, the reply holds that key
// once.
QJsonObject replyWith(const QList<std::pair<QByteArray, QString>> &keys, const QJsonValue &value) {
    QJsonObject reply;
    for (const auto &[property, key] : keys) reply.insert(key, value);
    return reply;
}

// Nulls are absent: the record keeps its defaults.
TYPED_TEST(EveryRecord, NullsLeaveTheDefaults) {
    // Every key is null, so the built record must match the JSON of a default-constructed one.
    const QJsonObject record = TypeParam::build(replyWith(TypeParam::keys(), QJsonValue(QJsonValue::Null)));
    EXPECT_EQ(record, platform::toJson(typename TypeParam::Record{}));
}

// Whatever type the server sends, a text field holds its text and a number field its value.
TYPED_TEST(EveryRecord, NumbersAndTextsCrossOver) {
    // The same 42 is sent once as a JSON number and once as text, to check that each field
    // converts across types.
    for (const QJsonValue &sent : {QJsonValue(42), QJsonValue(u"42"_s)}) {
        SCOPED_TRACE(sent.toVariant().typeName());
        const QJsonObject record = TypeParam::build(replyWith(TypeParam::keys(), sent));
        for (const auto &[property, key] : TypeParam::keys()) {
            SCOPED_TRACE(property.constData());
            const QJsonValue value = record.value(QString::fromLatin1(property));
            // The check follows the field's JSON type: text must read "42", a bool must be true
            // because 42 is non-zero, and any other field must equal 42.
            if (value.isString()) {
                EXPECT_EQ(value.toString(), u"42"_s);
            } else if (value.isBool()) {
                EXPECT_TRUE(value.toBool());
            } else {
                EXPECT_EQ(value.toDouble(), 42);
            }
        }
    }
}

// Text ids are read from JSON numbers as integers, never through a double.
TYPED_TEST(EveryRecord, IdsBeyondTwoToThe53StayExact) {
    QJsonObject reply;
    // Zeros go in first and are swapped for 2^53+1 in the text, because a QJsonValue built from a
    // double would round that number to 9007199254740992.
    for (const auto &[property, key] : TypeParam::keys()) reply.insert(key, 0);
    // Compact output writes ":0" with no space, which the textual replace depends on.
    const QByteArray text =
        QJsonDocument(reply).toJson(QJsonDocument::Compact).replace(":0", ":9007199254740993");
    const QJsonObject parsed = QJsonDocument::fromJson(text).object();
    const QJsonObject record = TypeParam::build(parsed);
    for (const auto &[property, key] : TypeParam::keys()) {
        const QJsonValue value = record.value(QString::fromLatin1(property));
        // Only text fields are checked; numeric fields may still hold the value as a double.
        if (value.isString()) {
            EXPECT_EQ(value.toString(), u"9007199254740993"_s) << property.constData();
        }
    }
}

OVCustomerModel filledCustomer(const QJsonObject &row) {
    return OVReqRecords::filled<OVCustomerModel>(row);
}

// Eleven characters keep the first three and last four around four stars, so "+8613812345" gives
// "+86****2345"; ten or twelve characters give a null secret.
TEST(OVCustomerModel, MasksAnElevenCharacterPhoneOnly) {
    struct Case {
        QString mobile;
        QString secret;
    } cases[] = {
        {u"13812345678"_s, u"138****5678"_s},
        {u"1381234567"_s, QString()},
        {u"138123456789"_s, QString()},
        {u"+8613812345"_s, u"+86****2345"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mobile.toStdString());
        const OVCustomerModel customer = filledCustomer({{u"contacts_mobile"_s, c.mobile}});
        EXPECT_EQ(customer.contacts_mobile(), c.mobile);
        EXPECT_EQ(customer.contacts_mobile_secret, c.secret);
        // EXPECT_EQ on QString treats null and empty as equal, so nullness is checked separately.
        EXPECT_EQ(customer.contacts_mobile_secret.isNull(), c.secret.isNull());
    }
    // A null mobile also leaves the secret null.
    EXPECT_TRUE(filledCustomer({{u"contacts_mobile"_s, QJsonValue::Null}}).contacts_mobile_secret.isNull());
}

// A number and its text give the same seconds, 1700000000.75 is cut to 1700000000, and null or
// absent gives 0.
TEST(OVCustomerModel, TakesTheCompanionAppsLastStartInWholeSeconds) {
    struct Case {
        const char *name;
        QJsonValue sent;
        double seconds;
    } cases[] = {
        {"number", 1700000000, 1700000000},
        {"text", u"1700000000"_s, 1700000000},
        {"fraction", 1700000000.75, 1700000000},
        {"null", QJsonValue(QJsonValue::Null), 0},
        {"absent", QJsonValue(QJsonValue::Undefined), 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The id goes in as the number 3071 and must come out as the text "3071".
        QJsonObject row{{u"id"_s, 3071}};
        // Undefined marks the case where the key is left out of the row entirely.
        if (!c.sent.isUndefined()) row.insert(u"pmbapp_restart_time"_s, c.sent);
        const OVCustomerModel customer = filledCustomer(row);
        EXPECT_EQ(customer.pmbappRestartTime, c.seconds);
        EXPECT_EQ(customer.mId, u"3071"_s);
    }
}

// The not-attending list maps by property name: "id" and "pmbapp_restart_time" reach nothing there.
TEST(OVCustomerModel, TheMapperSetsOnlyPropertiesNamedLikeTheKeys) {
    // With no key map, "id" reaches no mId and "pmbapp_restart_time" no pmbappRestartTime, yet
    // contacts_mobile still yields a masked secret.
    const OVCustomerModel customer = platform::map<OVCustomerModel>({{u"id"_s, 3071},
                                                                     {u"pmbapp_restart_time"_s, 1700000000},
                                                                     {u"contacts_mobile"_s, u"13812345678"_s},
                                                                     {u"ticket_num"_s, u"T1"_s}});
    EXPECT_TRUE(customer.mId.isNull());
    EXPECT_EQ(customer.pmbappRestartTime, 0);
    EXPECT_EQ(customer.contacts_mobile_secret, u"138****5678"_s);
    EXPECT_EQ(customer.ticket_num, u"T1"_s);
}

// A number 30 is held as "30", 30.5 as "30.5", and the text "30.00" keeps its trailing zeros.
TEST(OVCheckTicketResultModel, KeepsThePriceAsItsText) {
    for (const auto &[sent, held] :
         {std::pair{QJsonValue(30), u"30"_s}, std::pair{QJsonValue(30.5), u"30.5"_s},
          std::pair{QJsonValue(u"30.00"_s), u"30.00"_s}}) {
        EXPECT_EQ(OVReqRecords::filled<OVCheckTicketResultModel>({{u"ticket_price"_s, sent}}).ticket_price,
                  held);
    }
}

TEST(OVActivityListModel, ListsSurviveTheArchiveInOrder) {
    // The first row sends its id as a number and the second as text; both must be read back as
    // text.
    const QList<OVActivityListModel> fairs = OVReqRecords::filledList<OVActivityListModel>(QJsonArray{
        QJsonObject{{u"id"_s, 88}, {u"fair_name"_s, u"2024上海秋季家博会"_s}, {u"fairtype_id"_s, 1}},
        QJsonObject{{u"id"_s, u"89"_s}, {u"fair_name"_s, u"2024杭州秋季家博会"_s}, {u"adcodes"_s, 330100}}});
    // The temporary folder and the archive inside it are removed when folder leaves scope.
    QTemporaryDir folder;
    const QString path = folder.filePath(u"LimitActivityList"_s);
    ASSERT_TRUE(platform::KeyedArchive::archiveRootObject(fairs, path));
    const std::optional<QList<OVActivityListModel>> read =
        platform::KeyedArchive::unarchiveObject<OVActivityListModel>(path);
    ASSERT_TRUE(read.has_value());
    // The size is asserted so that indexing [1] below cannot run past the list.
    ASSERT_EQ(read->size(), 2);
    EXPECT_EQ((*read)[0].mId, u"88"_s);
    EXPECT_EQ((*read)[0].fairtype_id, u"1"_s);
    EXPECT_EQ((*read)[1].fair_name, u"2024杭州秋季家博会"_s);
    EXPECT_EQ((*read)[1].adcodes, u"330100"_s);
}

TEST(OVVisitItemInfo, OffersTheFairTimesAndTheSendDate) {
    const OVVisitItemInfo none = platform::map<OVVisitItemInfo>({});
    EXPECT_TRUE(none.fairTimes().isEmpty());
    EXPECT_EQ(none.displayTime(), u"1970-01-01"_s);  // the device's zone is east of Greenwich

    // The second fair-time entry has no "key" but must still be listed, in order.
    const OVVisitItemInfo info = platform::map<OVVisitItemInfo>(
        {{u"send_time"_s, 1700000000},
         {u"visit_num"_s, 3},
         {u"fair_time_data"_s, QJsonArray{QJsonObject{{u"key"_s, 1}, {u"value"_s, u"10月12日上午"_s}},
                                          QJsonObject{{u"value"_s, u"10月12日下午"_s}}}}});
    EXPECT_EQ(info.fairTimes(), (QStringList{u"10月12日上午"_s, u"10月12日下午"_s}));
    // 1700000000 is 2023-11-14 22:13:20 UTC; the expected dates here and at 246 assume a zone
    // eight hours ahead.
    EXPECT_EQ(info.displayTime(), u"2023-11-15"_s);
    EXPECT_EQ(info.visitNum, 3);
}

TEST(OVWinInfo, ShowsASendDateOnlyForAPositiveTime) {
    // A zero time gives a null string, and the time may arrive as text.
    EXPECT_TRUE(platform::map<OVWinInfo>({{u"time"_s, 0}}).displayTime().isNull());
    EXPECT_EQ(platform::map<OVWinInfo>({{u"time"_s, u"1700000000"_s}}).displayTime(), u"2023-11-15"_s);
}

TEST(OVBusCustomer, ShowsTheSignUpTimeOnlyForAPositiveTime) {
    // Unlike OVWinInfo, an absent time gives an empty string, not a check for null.
    EXPECT_EQ(platform::map<OVBusCustomer>({}).displayTime(), u""_s);
    EXPECT_EQ(platform::map<OVBusCustomer>({{u"send_time"_s, 1700000000}}).displayTime(),
              u"2023-11-15 06:13:20"_s);
    // The text "2" becomes the integer 2.
    EXPECT_EQ(platform::map<OVBusCustomer>({{u"is_arrive"_s, u"2"_s}}).isArrive, 2);
}

TEST(OVFairItem, DaysComeOnlyFromAnArray) {
    // An object in place of an array gives no days, and so does null.
    EXPECT_TRUE(
        platform::map<OVFairItem>({{u"fair_date"_s, QJsonObject{{u"key"_s, u"x"_s}}}}).dateItems.isEmpty());
    EXPECT_TRUE(platform::map<OVFairItem>({{u"fair_date"_s, QJsonValue::Null}}).dateItems.isEmpty());
}

TEST(OVGiftItem, AGiftWithoutAStatusIsToBeHandedOut) {
    // Without a status key the gift keeps status 0, and the numeric prizes_id 501 becomes the text
    // "501".
    const OVGiftItem gift =
        platform::map<OVGiftItem>({{u"prizes_id"_s, 501}, {u"gifts_name"_s, u"空气炸锅"_s}});
    EXPECT_EQ(gift.status, 0);
    EXPECT_EQ(gift.prizeId, u"501"_s);
}

// The fixture supplies a clock that the test can read and move forward; isTimeout is judged
// against it.
class HLWelfareItemTest : public orvotest::ClockFixture {};

TEST_F(HLWelfareItemTest, TakesTheVoucherIdFromEitherKey) {
    auto welfareId = [](const QJsonObject &data) { return platform::map<HLWelfareItem>(data).welfare_id; };
    // When both keys are present, u_welfare_id wins: 31 over 32.
    EXPECT_EQ(welfareId({{u"u_welfare_id"_s, 31}, {u"welfare_id"_s, 32}}), u"31"_s);
    EXPECT_EQ(welfareId({{u"welfare_id"_s, 32}}), u"32"_s);
    // sourceType and checkStatus come from "source" and "check_state"; the same-named keys
    // carrying 9 are ignored.
    const HLWelfareItem item = platform::map<HLWelfareItem>(
        {{u"source"_s, 2}, {u"check_state"_s, 1}, {u"sourceType"_s, 9}, {u"checkStatus"_s, 9}});
    EXPECT_EQ(item.sourceType, 2u);
    EXPECT_EQ(item.checkStatus, 1u);
}

TEST_F(HLWelfareItemTest, Predicates) {
    HLWelfareItem item;
    struct Case {
        int checks, limit;
        bool zero;
    } cases[] = {{0, 3, false}, {3, 3, true}, {4, 3, false}, {1, 3, true}};
    for (const Case &c : cases) {
        item.limit_check_num = c.checks;
        item.limit_num = c.limit;
        EXPECT_EQ(item.isZero(), c.zero) << c.checks << " of " << c.limit;
    }
    item.state = 1;
    EXPECT_TRUE(item.isEnable());

    // An end equal to now counts as timed out, one second later does not, and an empty end counts
    // as timed out.
    const qint64 now = qint64(clock.now());
    item.use_end_time = QString::number(now);
    EXPECT_TRUE(item.isTimeout());
    item.use_end_time = QString::number(now + 1);
    EXPECT_FALSE(item.isTimeout());
    item.use_end_time = u""_s;
    EXPECT_TRUE(item.isTimeout());

    // Moves the clock to 2^31 + 5 seconds, so comparing the end time 2^31 needs more than a signed
    // 32-bit count.
    clock.advance(2147483648.0 + 5 - clock.now());  // past the 32-bit seconds of 2038
    item.use_end_time = u"2147483648"_s;
    EXPECT_TRUE(item.isTimeout());
}

}  // namespace
