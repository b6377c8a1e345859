/*
 * Checks the shared pay helper. An empty order text records no order in PaymentHandoff. A
 * non-empty one is recorded once under the app's scheme, and the payment app's answer map reaches
 * payHelperBlock.
 */
#include "tickets/OVPayHelper.h"
#include "platform/payment/PaymentHandoff.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using platform::payment::PaymentHandoff;

namespace {

TEST(OVPayHelper, AnOrderTextGoesToThePaymentAppWhoseAnswerReachesTheBlock) {
    PaymentHandoff::clearRecordedOrders();
    QVariantMap heard;
    OVPayHelper::sharedInstance().payHelperBlock = [&](const QVariantMap &result) { heard = result; };

    OVPayHelper::sharedInstance().aliPayHelperRequestWithAli_sign({});
    EXPECT_TRUE(PaymentHandoff::recordedOrders().isEmpty()) << "an empty order text starts nothing";

    OVPayHelper::sharedInstance().aliPayHelperRequestWithAli_sign(u"app_id=1&sign=x"_s);
    ASSERT_EQ(PaymentHandoff::recordedOrders().size(), 1);
    EXPECT_EQ(PaymentHandoff::recordedOrders()[0].scheme, u"com.harlo.orvoApp"_s);
    ASSERT_TRUE(PaymentHandoff::answerRecordedOrder(0, {{u"resultStatus"_s, u"9000"_s}}));
    EXPECT_EQ(heard.value(u"resultStatus"_s).toString(), u"9000"_s);

    // Without a block the answer goes nowhere.
    OVPayHelper::sharedInstance().payHelperBlock = nullptr;
    // With the block cleared, answering the same recorded order again still succeeds, and the
    // earlier answer in heard is left as it was.
    EXPECT_TRUE(PaymentHandoff::answerRecordedOrder(0, {}));
    PaymentHandoff::clearRecordedOrders();
}

}  // namespace
