/*
 * Tests the static entry points of the payment handoff. payOrder records each order with the
 * return scheme it was given. processOrderWithPaymentResult and processAuthResult turn a return
 * address into a result map and hand it to a callback. answerRecordedOrder replies to a recorded
 * order through that order's own callback. The recorded orders are static state shared across
 * tests, so each test that reads or answers them clears them first. resultOf wraps one return
 * address and gives back the map its callback heard.
 */
#include "platform/payment/PaymentHandoff.h"

#include <gtest/gtest.h>

using platform::payment::PaymentHandoff;

namespace {

// The lambda captures locals by reference and the map is read right after the call, so the
// callback must run before processOrderWithPaymentResult returns; the expectation fails the test
// if it never did.
QVariantMap resultOf(const char *url) {
    QVariantMap heard;
    bool called = false;
    PaymentHandoff::processOrderWithPaymentResult(QUrl(QString::fromUtf8(url)),
                                                  [&](const QVariantMap &result) {
                                                      heard = result;
                                                      called = true;
                                                  });
    EXPECT_TRUE(called);
    return heard;
}

TEST(PaymentHandoff, AnOrderIsRecordedWithItsReturnScheme) {
    // Recorded orders outlive a single test, so the list is emptied first and a size of 1 can only
    // be this test's order.
    PaymentHandoff::clearRecordedOrders();
    bool called = false;
    PaymentHandoff::payOrder(QStringLiteral("app_id=1&sign=a%2Bb"), QStringLiteral("com.harlo.orvoApp"),
                             [&](const QVariantMap &) { called = true; });
    const auto orders = PaymentHandoff::recordedOrders();
    ASSERT_EQ(orders.size(), 1);
    // The order string is kept exactly as given, with its percent-escape left encoded.
    EXPECT_EQ(orders[0].orderString, QStringLiteral("app_id=1&sign=a%2Bb"));
    EXPECT_EQ(orders[0].scheme, QStringLiteral("com.harlo.orvoApp"));
    EXPECT_FALSE(called) << "no payment app answers on a desktop";
}

TEST(PaymentHandoff, AReturnUrlGivesTheThreeResultFieldsDecoded) {
    // Only resultStatus, memo and result are taken from the query, each percent-decoded. The
    // encoded result here becomes out_trade_no=42&total=1.00, and the unknown extra key is
    // dropped.
    const QVariantMap result = resultOf(
        "com.harlo.orvoApp://safepay/?resultStatus=9000&memo=%E6%94%AF%E4%BB%98%E6%88%90%E5%8A%9F"
        "&result=out_trade_no%3D42%26total%3D1.00&extra=ignored");
    EXPECT_EQ(result.value("resultStatus").toString(), QStringLiteral("9000"));
    EXPECT_EQ(result.value("memo").toString(), QStringLiteral("支付成功"));
    EXPECT_EQ(result.value("result").toString(), QStringLiteral("out_trade_no=42&total=1.00"));
    EXPECT_FALSE(result.contains("extra"));
}

// The memo is shown as it came, and no noncharacter reaches the screen: raw ones read as U+FFFD (Qt's
// percent-decoding already turns an encoded one into U+FFFD for each byte), so a result made again into an
// address reads the same.
TEST(PaymentHandoff, ANoncharacterInTheMemoReadsAsTheReplacementCharacter) {
    // Each case pairs raw memo bytes, appended unescaped to the return address, with the text the
    // result must show.
    const struct {
        const char *memo;
        QString shown;
    } cases[] = {
        {"a\xEF\xBF\xBF" "b", QStringLiteral("a\uFFFDb")},
        {"\xEF\xB7\x90\xF0\x9F\xBF\xBF\xE6\x94\xAF", QStringLiteral("\uFFFD\uFFFD支")},
        {"a%EF%BF%BFb", QStringLiteral("a\uFFFD\uFFFD\uFFFDb")},
        {"%F0%9F%98%80", QString::fromUtf8("\xF0\x9F\x98\x80")},
    };
    for (const auto &c : cases) {
        const QByteArray url = QByteArray("com.harlo.orvoApp://safepay/?resultStatus=4000&memo=") + c.memo;
        const QString memo = resultOf(url.constData()).value("memo").toString();
        EXPECT_EQ(memo, c.shown) << c.memo;
        // The shown memo is percent-encoded back into an address and read again. It must come out
        // unchanged, so the replacement is stable on a second pass.
        const QByteArray again =
            "com.harlo.orvoApp://safepay/?resultStatus=4000&memo=" + QUrl::toPercentEncoding(memo);
        EXPECT_EQ(resultOf(again.constData()).value("memo").toString(), memo) << c.memo;
    }
}

TEST(PaymentHandoff, AReturnUrlWithoutAQueryGivesAnEmptyResult) {
    // A return address with no query gives no fields at all, not keys with empty values.
    EXPECT_TRUE(resultOf("com.harlo.orvoApp://safepay/").isEmpty());
}

TEST(PaymentHandoff, AnAuthorisationResultReachesItsCallback) {
    QVariantMap heard;
    // The authorisation result arrives on a different host of the return address and reaches its
    // own callback with resultStatus read the same way.
    PaymentHandoff::processAuthResult(
        QUrl(QStringLiteral("com.harlo.orvoApp://platformapi/?resultStatus=6001")),
        [&](const QVariantMap &result) { heard = result; });
    EXPECT_EQ(heard.value("resultStatus").toString(), QStringLiteral("6001"));
}

}  // namespace

namespace {

TEST(PaymentHandoff, ARecordedOrderCanBeAnsweredThroughItsOwnCallback) {
    PaymentHandoff::clearRecordedOrders();
    QVariantMap heard;
    PaymentHandoff::payOrder(QStringLiteral("order-a"), QStringLiteral("com.harlo.orvoApp"),
                             [&](const QVariantMap &result) { heard = result; });
    // Recorded orders are indexed from zero, so with one order index 1 returns false and calls
    // nothing.
    EXPECT_FALSE(PaymentHandoff::answerRecordedOrder(1, {})) << "no second order";
    ASSERT_TRUE(
        PaymentHandoff::answerRecordedOrder(0, {{QStringLiteral("resultStatus"), QStringLiteral("9000")}}));
    EXPECT_EQ(heard.value("resultStatus").toString(), QStringLiteral("9000"));
    // Clearing drops each order together with its callback, so index 0 no longer answers.
    PaymentHandoff::clearRecordedOrders();
    EXPECT_FALSE(PaymentHandoff::answerRecordedOrder(0, {}));
}

}  // namespace
