#include "tickets/OVPayHelper.h"

#include "platform/payment/PaymentHandoff.h"

OVPayHelper &OVPayHelper::sharedInstance() {
    static OVPayHelper helper;
    return helper;
}

void OVPayHelper::aliPayHelperRequestWithAli_sign(const QString &ali_sign) {
    platform::payment::PaymentHandoff::payOrder(ali_sign, QStringLiteral("com.harlo.orvoApp"),
                                                [](const QVariantMap &result) {
                                                    // Read when the answer comes: the screen may have set a
                                                    // new block since.
                                                    if (const auto &block = sharedInstance().payHelperBlock)
                                                        block(result);
                                                });
}
