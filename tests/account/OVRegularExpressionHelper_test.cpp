#include "account/OVRegularExpressionHelper.h"

#include <gtest/gtest.h>

namespace {

struct PasswordCase {
    const char16_t *password;
    bool qualified;
};

class PasswordRule : public ::testing::TestWithParam<PasswordCase> {};

TEST_P(PasswordRule, QualifiesAsTheRuleReads) {
    const QString password = QString::fromUtf16(GetParam().password);
    EXPECT_EQ(OVRegularExpressionHelper::detectionIsPasswordQualified(password), GetParam().qualified)
        << password.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PasswordRule,
    ::testing::Values(PasswordCase{u"", false}, PasswordCase{u"abcd1234", false},  // no upper-case letter
                      PasswordCase{u"ABCD1234", false}, PasswordCase{u"Abcdefgh", false},
                      PasswordCase{u"Abc1234", false},  // seven characters
                      PasswordCase{u"Abcd1234", true},
                      PasswordCase{u"Abcd1234Abcd1234Abcd", true},  // 20: a match of 16 is enough
                      PasswordCase{u"abcdefgh!A1", true},           // classes may stand behind the run
                      PasswordCase{u"Ab1cdef!", false},             // seven, then punctuation
                      PasswordCase{u"A!abcdefgh1", false},  // the only run has no upper-case letter after it
                      PasswordCase{u"密码Abcd1234", true}, PasswordCase{u"Abcd 1234x", false},
                      PasswordCase{u"abcdefgh\nA1", false},  // the classes must be on the run's line
                      PasswordCase{u"abcdefgh\u2028A1", false}, PasswordCase{u"x\nAbcd1234", true}));

}  // namespace
