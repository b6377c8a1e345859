/*
 * Tests free helpers outside any widget: the HLRegularExpression validators, OVDateHelper's
 * type-numbered formatting and parsing, PXBaseStringHelper's text measurement, and
 * OVLocalPathHelper's per-account storage paths. The pattern and format tables pair a function or
 * type number with an input and the expected answer, and gtest runs one test per row. The path
 * tests change orvoUser()->account before each request, because the helper derives the folder from
 * that global. A fixture teardown clears the account again afterwards.
 */
#include "account/GeneralProperty.h"
#include "account/OVUser.h"
#include "platform/foundation/AppHome.h"
#include "uikit/HLRegularExpression.h"
#include "uikit/OVDateHelper.h"
#include "uikit/OVLocalPathHelper.h"
#include "uikit/PXBaseStringHelper.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

// test points at one static validator, so a single table can cover every pattern.
struct PatternCase {
    const char *name;
    bool (*test)(const QString &);
    QString text;
    bool passes;
};

class Validator : public ::testing::TestWithParam<PatternCase> {};

TEST_P(Validator, AnswersAsItsPatternReads) {
    const PatternCase &c = GetParam();
    // The message names the case and quotes the input, so a failing row is easy to find.
    EXPECT_EQ(c.test(c.text), c.passes) << c.name << " of \"" << c.text.toStdString() << '"';
}

INSTANTIATE_TEST_SUITE_P(
    Patterns, Validator,
    ::testing::Values(
        PatternCase{"phone", HLRegularExpression::isPhoneNumber, u"13812345678"_s, true},
        PatternCase{"phone, bar in the class", HLRegularExpression::isPhoneNumber, u"1|123456789"_s, true},
        PatternCase{"phone, second digit 2", HLRegularExpression::isPhoneNumber, u"12812345678"_s, false},
        PatternCase{"phone, second digit 0", HLRegularExpression::isPhoneNumber, u"10812345678"_s, false},
        PatternCase{"phone, twelve digits", HLRegularExpression::isPhoneNumber, u"138123456789"_s, false},
        PatternCase{"all number, empty", HLRegularExpression::detectionIsAllNumber, u""_s, true},
        PatternCase{"all number", HLRegularExpression::detectionIsAllNumber, u"0123"_s, true},
        PatternCase{"all number, letter", HLRegularExpression::detectionIsAllNumber, u"12a"_s, false},
        PatternCase{"id card, 15", HLRegularExpression::detectionIsIdCardNumberQualified,
                    u"123456789012345"_s, true},
        PatternCase{"id card, 18", HLRegularExpression::detectionIsIdCardNumberQualified,
                    u"123456789012345678"_s, true},
        PatternCase{"id card, 15 then anything", HLRegularExpression::detectionIsIdCardNumberQualified,
                    u"123456789012345abc"_s, false},
        PatternCase{"id card, anything then 18", HLRegularExpression::detectionIsIdCardNumberQualified,
                    u"x123456789012345678"_s, false},
        PatternCase{"id card, 14 digits", HLRegularExpression::detectionIsIdCardNumberQualified,
                    u"12345678901234"_s, false},
        PatternCase{"chinese among latin", HLRegularExpression::detectionIsChinese, u"abc中def"_s, true},
        PatternCase{"chinese, none", HLRegularExpression::detectionIsChinese, u"abc"_s, false},
        PatternCase{"email inside text", HLRegularExpression::detectionIsEmailQualified,
                    u"mail: a.b@example.com!"_s, true},
        PatternCase{"email, no domain", HLRegularExpression::detectionIsEmailQualified, u"a@b"_s, false},
        PatternCase{"password", HLRegularExpression::detectionIsPasswordQualified, u"a1b2c3d"_s, true},
        PatternCase{"password, digit first", HLRegularExpression::detectionIsPasswordQualified, u"1abcdefg"_s,
                    false},
        PatternCase{"password, too short", HLRegularExpression::detectionIsPasswordQualified, u"abcde"_s,
                    false},
        PatternCase{"ip address", HLRegularExpression::detectionIsIPAddress, u"host 192.168.1.254"_s, true},
        PatternCase{"ip address, three parts", HLRegularExpression::detectionIsIPAddress, u"192.168.1"_s,
                    false},
        PatternCase{"letters", HLRegularExpression::detectionIsEnglishAlphabet, u"abcXYZ"_s, true},
        PatternCase{"letters, space", HLRegularExpression::detectionIsEnglishAlphabet, u"ab c"_s, false},
        PatternCase{"url", HLRegularExpression::detectionIsUrl, u"see https://example.com/a"_s, true},
        PatternCase{"url, www", HLRegularExpression::detectionIsUrl, u"www.example.com"_s, true},
        PatternCase{"url, none", HLRegularExpression::detectionIsUrl, u"just words"_s, false}));

// A whole-text test holds the last character too: a scanner's line break, a space or full-width digits
// never pass as the plain digits they follow.
TEST(Validator, HoldsTheWholeTextToThePattern) {
    // valid is a sample that passes on its own, so any failure after a tail is added comes from
    // the tail alone.
    struct WholeCase {
        const char *name;
        bool (*test)(const QString &);
        QString valid;
    };
    const WholeCase tests[] = {
        {"all number", HLRegularExpression::detectionIsAllNumber, u"690123450"_s},
        {"phone", HLRegularExpression::isPhoneNumber, u"13812345678"_s},
        {"id card", HLRegularExpression::detectionIsIdCardNumberQualified, u"123456789012345678"_s},
        {"letters", HLRegularExpression::detectionIsEnglishAlphabet, u"abcXYZ"_s},
    };
    // Line feed, CRLF, a space, carriage return and U+2028 each go on the end. A check that allows
    // a final line break before its end anchor would let the first of these through.
    const QString tails[] = {u"\n"_s, u"\r\n"_s, u" "_s, u"\r"_s, u"\u2028"_s};
    for (const WholeCase &c : tests) {
        EXPECT_TRUE(c.test(c.valid)) << c.name;
        for (const QString &tail : tails)
            EXPECT_FALSE(c.test(c.valid + tail)) << c.name << " with a tail of " << tail.size();
        // A leading line break is tested too, so a match confined to one line of the text does not
        // pass.
        EXPECT_FALSE(c.test(u"\n"_s + c.valid)) << c.name << " after a line break";
    }
    // Full-width digits are other characters than the ones the server codes are made of.
    EXPECT_FALSE(HLRegularExpression::detectionIsAllNumber(u"１２３"_s));
    EXPECT_FALSE(HLRegularExpression::isPhoneNumber(u"１３８１２３４５６７８"_s));
    EXPECT_FALSE(HLRegularExpression::detectionIsIdCardNumberQualified(u"１２３４５６７８９０１２３４５"_s));
}

TEST(ValidatorHighlight, UsesTheHighlightAsAPatternAndRefusesAnInvalidOne) {
    // The second argument is compiled as the pattern and searched for anywhere in the text.
    EXPECT_TRUE(HLRegularExpression::detectionNormalText(u"a1b22"_s, u"\\d+"_s));
    EXPECT_FALSE(HLRegularExpression::detectionNormalText(u"abc"_s, u"\\d"_s));
    // "(" is not a valid pattern, so the answer is false even though the text contains that
    // character.
    EXPECT_FALSE(HLRegularExpression::detectionNormalText(u"a(b"_s, u"("_s));
}

// timestamp is epoch seconds and may have a fraction, and type picks the output format.
struct FormatCase {
    double timestamp;
    qint64 type;
    QString text;
};

class DateFormatting : public ::testing::TestWithParam<FormatCase> {};

TEST_P(DateFormatting, WritesTheTypesFormatInTheDevicesZone) {
    const FormatCase &c = GetParam();
    // The cases set the types: 1 for date, 2 for time with seconds, 3 for hours and minutes, 4 for
    // year and month, 5 for month, day and time, 6 for the full date and time, and 0 for the date
    // with hours and minutes. The .9 case shows fractions are dropped, not rounded.
    EXPECT_EQ(OVDateHelper::helperForcalculateDateWithTimestamp(c.timestamp, c.type), c.text);
}

// 1556677800 is 2019-05-01 10:30:00 in Asia/Shanghai.
INSTANTIATE_TEST_SUITE_P(Types, DateFormatting,
                         ::testing::Values(FormatCase{0, 1, u"1970-01-01"_s},
                                           FormatCase{1556677800, 2, u"10:30:00"_s},
                                           FormatCase{1556677800, 3, u"10:30"_s},
                                           FormatCase{1556677800, 4, u"2019-05"_s},
                                           FormatCase{1556677800, 5, u"05-01 10:30:00"_s},
                                           FormatCase{1556677800, 6, u"2019-05-01 10:30:00"_s},
                                           FormatCase{1556677800, 0, u"2019-05-01 10:30"_s},
                                           FormatCase{1556677800.9, 2, u"10:30:00"_s}));

TEST(DateFormatting, ReadsATimestampGivenAsText) {
    // The string overload reads a fractional timestamp too, and the half second is dropped as in
    // the numeric cases.
    EXPECT_EQ(OVDateHelper::helperForcalculateDateWithTimestamp(u"1556677800.5"_s, 6),
              u"2019-05-01 10:30:00"_s);
}

// The Chinese year, month and day markers are turned into the type's format before parsing. A
// parse that fails returns an empty result, which the false checks rely on.
TEST(DateParsing, PreparesChineseDateWordsAndParsesByType) {
    const auto may = OVDateHelper::helperForDateWithTimeS(u"2019年05月"_s, 4);
    ASSERT_TRUE(may);
    // A year-and-month text gives the first day of that month.
    EXPECT_EQ(may->date(), QDate(2019, 5, 1));
    EXPECT_FALSE(OVDateHelper::helperForDateWithTimeS(u"2019年05月"_s, 1));
    const auto day = OVDateHelper::helperForDateWithTimeS(u"2019年05月01日"_s, 1);
    ASSERT_TRUE(day);
    EXPECT_EQ(day->date(), QDate(2019, 5, 1));
    const auto moment = OVDateHelper::helperForDateWithTimeS(u"2019-05-01 10:30"_s, 0);
    ASSERT_TRUE(moment);
    EXPECT_EQ(moment->toSecsSinceEpoch(), 1556677800);
    // Type 5 parses with type 0's format, so its own month-day output cannot be read back.
    EXPECT_FALSE(OVDateHelper::helperForDateWithTimeS(u"05-01 10:30:00"_s, 5)) << "type 5 parses like 0";
    EXPECT_TRUE(OVDateHelper::helperForDateWithTimeS(u"2019-05-01 10:30"_s, 5));
    EXPECT_FALSE(OVDateHelper::helperForDateWithTimeS(u"2019-05-01 10:30:00"_s, 0));
    EXPECT_FALSE(OVDateHelper::helperForDateWithTimeS(u""_s, 1));
}

// Forty characters in a 100-point width must wrap into more than two lines, while the width never
// exceeds the bound.
TEST(StringSize, GrowsWithTheTextAndWrapsAtTheWidth) {
    const QSizeF one = PXBaseStringHelper::calculateTextSize(u"业主"_s, QSizeF(300, 1000), 14);
    const QSizeF many = PXBaseStringHelper::calculateTextSize(QString(40, u'业'), QSizeF(100, 1000), 14);
    EXPECT_GT(one.width(), 0);
    EXPECT_LE(many.width(), 100);
    EXPECT_GT(many.height(), one.height() * 2);
}

class AccountPaths : public ::testing::Test {
protected:
    // The path helpers read the signed-in account from this global, so the fixture sets it
    // directly.
    void signIn(const QString &account) { orvoUser()->account = account; }
    // Clears the account so no later test inherits a folder from this one.
    void TearDown() override { orvoUser()->account.clear(); }
    // The canonical path resolves links, so comparisons with a folder's resolved parent match.
    QString documents() const { return QDir(OVLocalPathHelper::documentsPath()).canonicalPath(); }
};

TEST_F(AccountPaths, EachAccountGetsItsOwnFolderMadeOnTheFirstRequest) {
    signIn(u"staff01"_s);
    // The first request must create the account's ArchiverPath folder but not the file itself.
    const QString first = OVLocalPathHelper::ovPath_activityListPath();
    EXPECT_EQ(first,
              QDir(OVLocalPathHelper::documentsPath()).filePath(u"staff01/ArchiverPath/ActivityList"_s));
    EXPECT_TRUE(QFileInfo(QFileInfo(first).path()).isDir());
    EXPECT_FALSE(QFileInfo::exists(first));
    EXPECT_TRUE(OVLocalPathHelper::ovPath_activityLimitListPath().endsWith(
        u"staff01/ArchiverPath/LimitActivityList"_s));
    signIn(u"staff02"_s);
    EXPECT_TRUE(OVLocalPathHelper::ovPath_CustomerDetailConfigPath().endsWith(
        u"staff02/ArchiverPath/CustomerDetailConfig"_s));
}

// Each name, including traversal, separators, dots, empty and absolute forms, must map to one
// folder directly inside Documents. That folder is two levels above the returned file.
TEST_F(AccountPaths, HostileAccountsStayOneFolderInsideDocuments) {
    for (const QString &account :
         {u"../../etc"_s, u"a/b"_s, u".."_s, u"."_s, u""_s, u"张三"_s, u"a\\b"_s, u"/abs"_s}) {
        signIn(account);
        const QString path = OVLocalPathHelper::ovPath_activityListPath();
        const QString folder = QFileInfo(QFileInfo(path).path()).path();  // Documents/<account>
        EXPECT_EQ(QDir(QFileInfo(folder).path()).canonicalPath(), documents()) << account.toStdString();
        EXPECT_FALSE(QFileInfo(folder).fileName().contains(u'/'));
        EXPECT_NE(QFileInfo(folder).fileName(), u".."_s);
        EXPECT_NE(QFileInfo(folder).fileName(), u"."_s);
    }
    // The two separator forms must map to different folder names, so two accounts never share a
    // folder, while plain digits pass through unchanged.
    EXPECT_NE(OVLocalPathHelper::accountFolderName(u"a/b"_s),
              OVLocalPathHelper::accountFolderName(u"a\\b"_s));
    EXPECT_EQ(OVLocalPathHelper::accountFolderName(u"13800001111"_s), u"13800001111"_s);
}

}  // namespace
