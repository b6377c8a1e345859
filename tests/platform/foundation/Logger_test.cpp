/*
 * Tests the logging helpers. Text from outside is handed to log::error as a format argument and
 * must print literally. safe() must turn such text into one escaped, length-bounded line. md5Hex
 * must return known digests. The first test pushes a capturing sink onto the shared logger for one
 * call and pops it before checking.
 */
#include "platform/foundation/Logger.h"
#include "platform/foundation/Md5.h"

#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>
#include <sstream>

TEST(LoggerTest, ServerTextsTravelAsArgumentsAndPrintLiterally) {
    std::ostringstream out;
    auto sink = std::make_shared<spdlog::sinks::ostream_sink_mt>(out);
    // Only the level and the message are kept, so the captured line can be compared exactly.
    sink->set_pattern("%l %v");
    auto logger = platform::log::logger();
    logger->sinks().push_back(sink);

    // The braces and percent signs would act as directives if this text were the format string;
    // passed as an argument, they must come out unchanged.
    const QString serverText = QStringLiteral("{} %s %n 签名错误");
    platform::log::error("reply {} failed: {}", 1011, serverText);
    // The expected output holds no warn line, so the logger must drop this call at its level.
    logger->warn("below the error level");
    // The sink is removed before out, a local stream, goes out of scope, so the shared logger
    // never writes into a dead stream.
    logger->sinks().pop_back();

    EXPECT_EQ(out.str(), "error reply 1011 failed: {} %s %n 签名错误\n");
}

TEST(LoggerTest, OutsideTextsBecomeOneBoundedLine) {
    using platform::log::kMaxOutsideText;
    using platform::log::safe;
    const struct {
        QString text;
        QString logged;
    } cases[] = {
        {QStringLiteral("参数错误: region"), QStringLiteral("参数错误: region")},
        {QStringLiteral("bad\nerror forged line\r\n"), QStringLiteral("bad\\nerror forged line\\r\\n")},
        {QStringLiteral("a\tb\\nc"), QStringLiteral("a\\tb\\\\nc")},
        {QString::fromUtf16(u"x\u2028y\u2029z\u202Eq\u0085\u0001"),
         QStringLiteral("x\\u2028y\\u2029z\\u202eq\\u0085\\u0001")},
        {QString::fromUtf16(u"😃登录"), QString::fromUtf16(u"😃登录")},
        {QString(QChar(0xD800)) + u'a', QStringLiteral("\\ud800a")},
        {QString::fromUtf16(u"a\U000E0020\U000E007Fb\U0001D173c\U0001D17A\U000E0001"),
         QStringLiteral("a\\U000e0020\\U000e007fb\\U0001d173c\\U0001d17a\\U000e0001")},
        {QString::fromUtf16(u"\U0001D172\U0001D17B"),
         QString::fromUtf16(u"\U0001D172\U0001D17B")},
        {QString(QChar(0xDC00)) + QString(QChar(0xD834)), QStringLiteral("\\udc00\\ud834")},
        {QString(kMaxOutsideText + 44, u'x'),
         QString(kMaxOutsideText, u'x') + QStringLiteral("... (44 more characters)")},
        {QString(kMaxOutsideText - 1, u'x') + QString::fromUtf16(u"😃"),
         QString(kMaxOutsideText - 1, u'x') + QStringLiteral("... (2 more characters)")},
    };
    for (const auto &c : cases) EXPECT_EQ(safe(c.text), c.logged) << c.text.left(40).toStdString();
    // However long the input, the result stays at kMaxOutsideText characters plus the suffix; for
    // this input the suffix with its count comes to 30 characters.
    EXPECT_EQ(safe(QString(16 * 1024 * 1024, u'x')).size(), kMaxOutsideText + 30);
}

TEST(Md5Test, KnownDigests) {
    const struct {
        QByteArray input;
        const char *digest;
    } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"The quick brown fox jumps over the lazy dog", "9e107d9d372bb6826bd81d3542a419d6"},
    };
    // The empty input is included, so a digest of no bytes is covered too.
    for (const auto &c : cases)
        EXPECT_EQ(platform::md5Hex(c.input), QLatin1String(c.digest)) << c.input.constData();
}
