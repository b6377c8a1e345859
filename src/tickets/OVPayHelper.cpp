#include "tickets/OVPayHelper.h"

#include "account/GeneralProperty.h"
#include "platform/foundation/Guard.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/payment/PaymentHandoff.h"
#include "push/HLMessageParserManager.h"

#include <QJsonObject>

using namespace Qt::StringLiterals;

OVPayHelper &OVPayHelper::sharedInstance() {
    // Lives until the process ends, like the push parser that posts to it.
    static auto *helper = new OVPayHelper;
    return *helper;
}

OVPayHelper::OVPayHelper() {
    // Raw this: the coordinator is never destroyed.
    platform::NotificationCenter::defaultCenter().addObserver(
        &observer_, OVNotificationKeyForPushedPaymentNotification,
        [this](const QVariant &object) { didReceivePushedPayment(object.toJsonObject()); });
}

void OVPayHelper::didReceivePushedPayment(const QJsonObject &content) {
    sequence_.check();
    // Only a signed-in staff member with a deposit screen waiting hears of a payment.
    if (orvoUser()->account.isEmpty() || !codePayHelperBlock) return;
    // A copy runs: the block may replace itself.
    const CodePayBlock block = codePayHelperBlock;
    block(content.value(u"order_id"_s), content.value(u"pay_state"_s), content.value(u"party"_s));
}

void OVPayHelper::setCodePayHelperBlock(QObject *screen, CodePayBlock block) {
    sequence_.check();
    const quint64 generation = ++codePayGeneration_;
    codePayHelperBlock = platform::guard(screen, std::move(block));
    // Raw this: the coordinator outlives every screen.
    QObject::connect(screen, &QObject::destroyed, &observer_, [this, generation] {
        if (generation == codePayGeneration_) codePayHelperBlock = nullptr;
    });
}

void OVPayHelper::aliPayHelperRequestWithAli_sign(const QString &ali_sign) {
    if (ali_sign.isEmpty()) return;
    platform::payment::PaymentHandoff::payOrder(ali_sign, QStringLiteral("com.harlo.orvoApp"),
                                                [](const QVariantMap &result) {
                                                    // Read when the answer comes: the screen may have set a
                                                    // new block since.
                                                    if (const auto &block = sharedInstance().payHelperBlock)
                                                        block(result);
                                                });
}
