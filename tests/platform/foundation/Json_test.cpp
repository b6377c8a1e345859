/*
 * Checks the lenient JSON readers (intValue, longLongValue, integerValue, doubleValue, boolValue,
 * textValue, isAbsent) against values of every JSON type, each parsed from text as a reply would
 * carry it. The kReadings table gives, for each JSON text, the result every reader must return,
 * and one test walks the whole table. Two more tests cover how null and missing keys differ from
 * falsy values, and how a 64-bit id keeps every digit when it is written back into a reply and
 * read again.
 */
#include "platform/foundation/Json.h"

#include <gtest/gtest.h>
#include <QJsonDocument>
#include <QJsonObject>
#include <limits>

using namespace platform;

namespace {

// The value of "v" in a JSON text, so each case is written the way a server sends it.
QJsonValue parsed(const char *json) {
    // Wrapping the fragment as the member "v" of an object lets a bare scalar such as 1 or null be
    // parsed and handed to the readers; a fragment that fails to parse gives a non-object
    // document, and the failure message names the text.
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray("{\"v\":") + json + "}");
    EXPECT_TRUE(document.isObject()) << json;
    return document.object().value(QLatin1String("v"));
}

constexpr int kIntMax = std::numeric_limits<int>::max();
constexpr int kIntMin = std::numeric_limits<int>::min();
constexpr qint64 kLongMax = std::numeric_limits<qint64>::max();
constexpr qint64 kLongMin = std::numeric_limits<qint64>::min();

// One row of the table: the JSON text and what each reader must return for it. text is the
// expected textValue, and a nullptr there means the result must be a null QString rather than an
// empty one.
struct Reading {
    const char *json;
    int intValue;
    qint64 longLongValue;
    double doubleValue;
    bool boolValue;
    const char *text;  // nullptr: absent
};

// Traced rows: 2.5 and -2.5 truncate toward zero, to 2 and -2; numbers past int range clamp to
// kIntMax or kIntMin, and numbers past qint64 range clamp to kLongMax or kLongMin.
// 9007199254740993 keeps its exact digits in longLongValue and textValue, while doubleValue gives
// the nearest double, ...992. A string yields its leading number (" 12abc" gives 12). As a bool, a
// string is true for a non-zero number, "YES" or "true", and false for other text. Arrays and
// objects read as zero and false, and their text is compact JSON.
const Reading kReadings[] = {
    {"1", 1, 1, 1.0, true, "1"},
    {"0", 0, 0, 0.0, false, "0"},
    {"-17", -17, -17, -17.0, true, "-17"},
    {"1.0", 1, 1, 1.0, true, "1"},
    {"2.5", 2, 2, 2.5, true, "2.5"},
    {"-2.5", -2, -2, -2.5, true, "-2.5"},
    {"0.1", 0, 0, 0.1, true, "0.1"},
    {"1e3", 1000, 1000, 1000.0, true, "1000"},
    {"9007199254740993", kIntMax, 9007199254740993LL, 9007199254740992.0, true, "9007199254740993"},
    {"-9007199254740993", kIntMin, -9007199254740993LL, -9007199254740992.0, true, "-9007199254740993"},
    {"9223372036854775807", kIntMax, kLongMax, 9223372036854775807.0, true, "9223372036854775807"},
    {"2147483648", kIntMax, 2147483648LL, 2147483648.0, true, "2147483648"},
    {"-2147483649", kIntMin, -2147483649LL, -2147483649.0, true, "-2147483649"},
    {"1e20", kIntMax, kLongMax, 1e20, true, "1e+20"},
    {"-1e20", kIntMin, kLongMin, -1e20, true, "-1e+20"},
    {"true", 1, 1, 1.0, true, "1"},
    {"false", 0, 0, 0.0, false, "0"},
    {"\"42\"", 42, 42, 42.0, true, "42"},
    {"\" 12abc\"", 12, 12, 12.0, true, " 12abc"},
    {"\"-7.9\"", -7, -7, -7.9, true, "-7.9"},
    {"\"+3\"", 3, 3, 3.0, true, "+3"},
    {"\"abc\"", 0, 0, 0.0, false, "abc"},
    {"\"\"", 0, 0, 0.0, false, ""},
    {"\"99999999999\"", kIntMax, 99999999999LL, 99999999999.0, true, "99999999999"},
    {"\"-99999999999999999999999\"", kIntMin, kLongMin, -1e23, true, "-99999999999999999999999"},
    {"\"9007199254740993\"", kIntMax, 9007199254740993LL, 9007199254740992.0, true, "9007199254740993"},
    {"\"YES\"", 0, 0, 0.0, true, "YES"},
    {"\"true\"", 0, 0, 0.0, true, "true"},
    {"\"no\"", 0, 0, 0.0, false, "no"},
    {"\"007\"", 7, 7, 7.0, true, "007"},
    {"\"000\"", 0, 0, 0.0, false, "000"},
    {"\"1.5\"", 1, 1, 1.5, true, "1.5"},
    {"\"中文\"", 0, 0, 0.0, false, "中文"},
    {"null", 0, 0, 0.0, false, nullptr},
    {"[1,2]", 0, 0, 0.0, false, "[1,2]"},
    {"{\"a\":1}", 0, 0, 0.0, false, "{\"a\":1}"},
};

}  // namespace

TEST(JsonReadings, EveryTypeReadsAsEveryKind) {
    for (const Reading &r : kReadings) {
        SCOPED_TRACE(r.json);
        const QJsonValue v = parsed(r.json);
        EXPECT_EQ(intValue(v), r.intValue);
        EXPECT_EQ(longLongValue(v), r.longLongValue);
        // integerValue takes text rather than a JSON value, so it is checked only for string rows,
        // where it must agree with longLongValue on the same text.
        if (v.isString()) {
            EXPECT_EQ(integerValue(v.toString()), r.longLongValue);
        }
        EXPECT_DOUBLE_EQ(doubleValue(v), r.doubleValue);
        EXPECT_EQ(boolValue(v), r.boolValue);
        // An empty JSON string must give an empty but non-null QString, while null gives a null
        // one; the isNull checks keep these two results apart.
        if (r.text) {
            EXPECT_EQ(textValue(v), QString::fromUtf8(r.text));
            EXPECT_FALSE(textValue(v).isNull());
        } else {
            EXPECT_TRUE(textValue(v).isNull());
        }
    }
}

TEST(JsonReadings, NullAndMissingKeysAreAbsentButFalsyValuesAreNot) {
    // null, 0, "" and false sit side by side so that absence can be told from falsiness within one
    // object.
    const QJsonObject object = QJsonDocument::fromJson(R"({"n":null,"z":0,"e":"","f":false})").object();
    // Only a null member and a key that is not there count as absent.
    EXPECT_TRUE(isAbsent(object.value(QLatin1String("n"))));
    EXPECT_TRUE(isAbsent(object.value(QLatin1String("missing"))));
    for (const char *key : {"z", "e", "f"}) {
        EXPECT_FALSE(isAbsent(object.value(QLatin1String(key)))) << key;
    }
    // A missing key reads the same as null: a null text and an int of 0.
    EXPECT_TRUE(textValue(object.value(QLatin1String("missing"))).isNull());
    EXPECT_EQ(intValue(object.value(QLatin1String("missing"))), 0);
}

TEST(JsonReadings, SixtyFourBitIdsSurviveARoundTripThroughText) {
    // This id is 2^53 + 1, the first integer a double cannot hold, so any trip through double
    // would round it to ...992.
    const QJsonValue id = parsed("9007199254740993");
    EXPECT_EQ(longLongValue(id), 9007199254740993LL);
    EXPECT_EQ(textValue(id), QStringLiteral("9007199254740993"));
    // Written back into a reply and read again, the id is still exact.
    QJsonObject echoed{{QStringLiteral("id"), longLongValue(id)}};
    const QJsonObject reread = QJsonDocument::fromJson(QJsonDocument(echoed).toJson()).object();
    EXPECT_EQ(textValue(reread.value(QLatin1String("id"))), QStringLiteral("9007199254740993"));
}
