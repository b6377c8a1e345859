/*
 * Checks the version comparison that decides whether to offer an update. ov_isNewerVersion(server,
 * running) must be true only when the server's version comes later, and ov_compareNumeric orders
 * mixed text with each run of digits taken by its value. A table of cases drives the first test.
 */
#include "home/OVVersionCheck.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// One row: the version that runs, the version the server offered, and whether an update should be
// offered.
struct VersionCase {
    QString running, server;
    bool offersUpdate;
};

TEST(VersionCheck, ComparesRunsOfDigitsByValue) {
    const VersionCase cases[] = {
        {u"1.2.10"_s, u"1.2.9"_s, false},                                   // 10 after 9, not as text
        {u"1.2.9"_s, u"1.2.10"_s, true},  {u"1.2.9"_s, u"1.2.9"_s, false},  // equal texts
        {u"1.2"_s, u"1.2.0"_s, true},                                       // the shorter text comes first
        {u"1.10"_s, u"1.9"_s, false},     {u"2.0"_s, u"2.0.1"_s, true},
        {u"1.0.1"_s, u"1.0.01"_s, false},  // leading zeros do not count
        {u"1.0.0"_s, QString(), false},    // a failed check brings no version
        {u"1.0.0"_s, u"10.0"_s, true},
    };
    // The server's version goes first, the running one second; on failure the message names both.
    for (const VersionCase &c : cases)
        EXPECT_EQ(ov_isNewerVersion(c.server, c.running), c.offersUpdate)
            << c.running.toStdString() << " running, " << c.server.toStdString() << " offered";
}

TEST(VersionCheck, OrdersMixedTextCharacterByCharacter) {
    EXPECT_LT(ov_compareNumeric(u"1.0a"_s, u"1.0b"_s), 0);
    EXPECT_GT(ov_compareNumeric(u"v2"_s, u"v1"_s), 0);
    EXPECT_EQ(ov_compareNumeric(u"007"_s, u"7"_s), 0);
    // Twenty nines against a one and twenty zeros: the second run is one digit longer, so it must
    // come after.
    EXPECT_LT(ov_compareNumeric(u"99999999999999999999"_s, u"100000000000000000000"_s), 0)
        << "runs longer than any integer still compare by value";
}

}  // namespace
