#include "platform/system/PhoneCall.h"
#include "platform/system/PhoneCallRecorder.h"
#include "platform/system/URLOpener.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct DialCase {
    QString given;
    QString dialled;  // empty: refused
};

class PhoneCallTest : public ::testing::Test {
protected:
    // The opened-URL log is shared state, so it is cleared before and after each test to keep one
    // test's dials out of another's expectation.
    void SetUp() override { platform::system::clearOpenedURLs(); }
    void TearDown() override { platform::system::clearOpenedURLs(); }
};

TEST_F(PhoneCallTest, OnlyDigitsWithALeadingPlusReachTheOpener) {
    const DialCase cases[] = {
        {u"13812345678"_s, u"13812345678"_s},
        {u" 13812345678\t"_s, u"13812345678"_s},
        {u"+8613812345678"_s, u"+8613812345678"_s},
        {QString(32, u'1'), QString(32, u'1')},
        {u"+"_s + QString(31, u'1'), u"+"_s + QString(31, u'1')},
        {u"**21*13900000000#"_s, {}},
        {u"*#06#"_s, {}},
        {u"13812345678,,,1234#"_s, {}},
        {u"13812345678;1234"_s, {}},
        {u"138-1234-5678"_s, {}},
        {u"*86"_s, {}},
        {u"+"_s, {}},
        {QString(), {}},
        {u""_s, {}},
        {u"   "_s, {}},
        {u"1381234/5678"_s, {}},
        {u"138?x=1"_s, {}},
        {u"a@b"_s, {}},
        {u"138 1234 5678"_s, {}},
        {QString(33, u'1'), {}},
        {u"+"_s + QString(32, u'1'), {}},
        {u"1+38"_s, {}},
        {u"++138"_s, {}},
        {u"#-,;*"_s, {}},
        {u"１３８"_s, {}},
        {u"138\n1234"_s, {}},
        {u"telprompt://10086"_s, {}},
        {u"10086@evil.example"_s, {}},
    };
    platform::system::PhoneCallRecorder recorder;
    QStringList opened, dialled, refused;
    for (const DialCase &c : cases) {
        const bool accepted = platform::system::dial(c.given);
        // dial's result and diallableNumber must agree: both reduce each case to the same cleaned
        // number or to nothing.
        EXPECT_EQ(accepted, !c.dialled.isEmpty()) << c.given.toStdString();
        EXPECT_EQ(platform::system::diallableNumber(c.given).value_or(QString()), c.dialled)
            << c.given.toStdString();
        if (accepted) {
            opened.append(u"tel://"_s + c.dialled);
            dialled.append(c.dialled);
        } else {
            // Refused texts are recorded as given, untrimmed, unlike dialled numbers, which are
            // recorded cleaned.
            refused.append(c.given);
        }
    }
    EXPECT_EQ(platform::system::openedURLs(), opened) << "a refused text opens nothing";
    EXPECT_EQ(recorder.dialled(), dialled);
    EXPECT_EQ(recorder.refused(), refused);
}

TEST_F(PhoneCallTest, ADialThatAsksFirstOpensThePromptWithTheSameCheck) {
    platform::system::PhoneCallRecorder recorder;
    // The surrounding spaces are trimmed here too, so the prompt URL carries the bare 10086.
    EXPECT_TRUE(platform::system::dial(u" 10086 "_s, platform::system::DialPrompt::Ask));
    EXPECT_FALSE(platform::system::dial(u"*#06#"_s, platform::system::DialPrompt::Ask));
    EXPECT_EQ(platform::system::openedURLs(), QStringList{u"telprompt://10086"_s});
    EXPECT_EQ(recorder.refused(), QStringList{u"*#06#"_s});
}

TEST_F(PhoneCallTest, TheLatestRecorderListensAndHandsBackWhenItGoes) {
    platform::system::PhoneCallRecorder outer;
    {
        platform::system::PhoneCallRecorder inner;
        platform::system::dial(u"10086"_s);
        EXPECT_EQ(inner.dialled(), QStringList{u"10086"_s});
    }
    platform::system::dial(u"x"_s);
    // Only the inner recorder saw the first dial. The outer one gets back only what is dialled
    // after the inner recorder is destroyed.
    EXPECT_TRUE(outer.dialled().isEmpty());
    EXPECT_EQ(outer.refused(), QStringList{u"x"_s});
}

}  // namespace
