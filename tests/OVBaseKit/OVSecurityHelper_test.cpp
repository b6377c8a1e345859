// The parameter string and its key order.
#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVSecurityHelper.h"

#include <gtest/gtest.h>
#include <QJsonArray>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace {

// One row of the parameter-string table: the expected output, the input map, and a name that the
// last argument of INSTANTIATE_TEST_SUITE_P turns into the test's suffix.
struct ParamCase {
    const char *name;
    QVariantMap params;
    QString expected;
};

class ParameterString : public ::testing::TestWithParam<ParamCase> {};

// Each case passes its map to securityHelperFactoryParamerString and compares the whole returned
// string. The order and the separators must match exactly.
TEST_P(ParameterString, IsSortedAndUnescaped) {
    EXPECT_EQ(OVSecurityHelper::securityHelperFactoryParamerString(GetParam().params), GetParam().expected);
}

// A QVariantMap already holds its keys in plain code-point order, for example "B", "C", "a".
// Output such as "a=2&B=1&C=3" or "page1&page2&page10" therefore shows that the helper sorts the
// keys again by its own rule. Values are written raw, so "&", "=", "+" and line breaks pass
// through. 12.5 stays 12.5, true becomes 1, 3.0 becomes 3, and a 64-bit integer above 2^53 keeps
// every digit. Lists and maps become compact JSON, and a null value becomes an empty string.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParameterString,
    ::testing::Values(
        ParamCase{"Empty", {}, u""_s},
        ParamCase{"Example",
                  {{u"method"_s, u"harlo.erp.appvisit.add"_s}, {u"fair_id"_s, 12}},
                  u"fair_id=12&method=harlo.erp.appvisit.add"_s},
        ParamCase{"DigitRunsAsNumbers",
                  {{u"page10"_s, u"b"_s}, {u"page2"_s, u"a"_s}, {u"page1"_s, u"c"_s}},
                  u"page1=c&page2=a&page10=b"_s},
        ParamCase{"LetterCaseDoesNotDecide", {{u"B"_s, 1}, {u"a"_s, 2}, {u"C"_s, 3}}, u"a=2&B=1&C=3"_s},
        ParamCase{"UnderscoreBeforeLetters", {{u"fairid"_s, 1}, {u"fair_id"_s, 2}}, u"fair_id=2&fairid=1"_s},
        ParamCase{"FullWidthReadsAsAscii", {{u"ｂ"_s, 1}, {u"a"_s, 2}, {u"c"_s, 3}}, u"a=2&ｂ=1&c=3"_s},
        ParamCase{
            "AmpersandAndEqualsUnescaped", {{u"q"_s, u"a&b=c"_s}, {u"n"_s, u"1+1"_s}}, u"n=1+1&q=a&b=c"_s},
        ParamCase{"ChineseAndLineBreaksAsTheyAre", {{u"name"_s, u"张三\r\n"_s}}, u"name=张三\r\n"_s},
        ParamCase{"NumbersInTextForm",
                  {{u"a"_s, 12.5}, {u"b"_s, true}, {u"c"_s, qlonglong(9007199254740993LL)}, {u"d"_s, 3.0}},
                  u"a=12.5&b=1&c=9007199254740993&d=3"_s},
        ParamCase{"ListsAndObjectsAsCompactJson",
                  {{u"list"_s, QVariantList{1, u"x"_s}}, {u"obj"_s, QVariantMap{{u"k"_s, u"v"_s}}}},
                  u"list=[1,\"x\"]&obj={\"k\":\"v\"}"_s},
        ParamCase{"NullValueIsEmpty", {{u"a"_s, QVariant()}}, u"a="_s}),
    [](const auto &info) { return std::string(info.param.name); });

// "expected" is only a sign (-1, 0 or 1), so each case fixes the direction of the order and not
// how large the returned value is.
struct OrderCase {
    QString a, b;
    int expected;  // sign of compareParamKeys(a, b)
};

// The digit runs are read as numbers: "page2" sorts before "page10" because 2 < 10, and "page010"
// sorts after "page9" because 10 > 9. When the numbers are equal, the form with leading zeros
// comes first. When the keys differ only in case, "Key" comes before "key". The last case holds
// numbers of more than 20 digits, which still compare by value.
TEST(ParamKeyOrder, IsATotalOrderWithTheNamedFoldings) {
    const OrderCase cases[] = {
        {u"page2"_s, u"page10"_s, -1},
        {u"page10"_s, u"page10"_s, 0},
        {u"page010"_s, u"page9"_s, 1},    // leading zeros do not make a number smaller
        {u"page010"_s, u"page10"_s, -1},  // equal numbers: one fixed order, never a tie
        {u"Key"_s, u"key"_s, -1},         // equal but for case: still ordered
        {u"abc"_s, u"ABD"_s, -1},
        {u"ａbc"_s, u"abd"_s, -1},  // full-width a reads as a
        {u"a"_s, u"ab"_s, -1},
        {u"2"_s, u"a"_s, -1},
        {u"x9y"_s, u"x10"_s, -1},
        {u"x99999999999999999999999"_s, u"x100000000000000000000000"_s, -1},  // beyond 64 bits
    };
    // Each case is checked in both directions. Swapping the keys must flip the sign, and the 0
    // case must stay 0, so the order is antisymmetric.
    for (const OrderCase &c : cases) {
        SCOPED_TRACE((c.a + u" vs "_s + c.b).toStdString());
        EXPECT_EQ(OVSecurityHelper::compareParamKeys(c.a, c.b), c.expected);
        EXPECT_EQ(OVSecurityHelper::compareParamKeys(c.b, c.a), -c.expected);
    }
}

}  // namespace
