/*
 * Checks that headerValue refuses header text holding a control character (CR, LF, tab, NUL, DEL
 * or U+0085) by returning no value, and logs the method and header name but never the text.
 * Accepted text, whether non-ASCII or empty, comes back as its UTF-8 bytes with nothing logged.
 */
#include "platform/net/HeaderValue.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(HeaderValue, TextWithAControlCharacterIsRefusedAndTheLogNamesOnlyMethodAndHeader) {
    const struct {
        QString text;
        bool refused;
    } rows[] = {
        {u"session_id=5f3a"_s, false},
        {u"VorlenReqUAID/orvo/28/iPhone X/5f3a/IOS/1.0.0"_s, false},
        {u"演示推广员; tab-free"_s, false},
        {u""_s, false},
        {u"a\r\nX-Injected: yes"_s, true},
        {u"a\nX-Injected: yes"_s, true},
        {u"a\rb"_s, true},
        {u"a\tb"_s, true},
        {QString::fromUtf16(u"a\u0000b", 3), true},
        {u"a\u007fb"_s, true},
        {u"a\u0085b"_s, true},
    };
    for (const auto &row : rows) {
        // Stderr is captured again for each row, so each check sees only that row's log.
        testing::internal::CaptureStderr();
        const std::optional<QByteArray> value =
            platform::net::headerValue(u"harlo.erp.scene.is_open"_s, "Cookie", row.text);
        const QString logged = QString::fromStdString(testing::internal::GetCapturedStderr());
        EXPECT_EQ(!value.has_value(), row.refused) << row.text.toStdString();
        if (row.refused) {
            EXPECT_TRUE(logged.contains(u"harlo.erp.scene.is_open"_s) && logged.contains(u"Cookie"_s))
                << logged.toStdString();
            // Either string could show up only if the refused text itself reached the log.
            EXPECT_FALSE(logged.contains(u"X-Injected"_s) || logged.contains(u"a\r"_s))
                << logged.toStdString();
        } else {
            EXPECT_EQ(*value, row.text.toUtf8());
            EXPECT_TRUE(logged.isEmpty()) << logged.toStdString();
        }
    }
}

}  // namespace
