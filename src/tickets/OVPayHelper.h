#pragma once

#include "platform/foundation/SequenceChecker.h"

#include <QJsonValue>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <functional>

// The process-wide payment coordinator between the deposit screen, the payment app and the push
// channel, whose parser posts a pushed payment as a notification that this coordinator hears. Main
// thread only.
class OVPayHelper {
public:
    // The payment app's result dictionary ("memo", "result", "resultStatus").
    using PayBlock = std::function<void(const QVariantMap &result)>;
    // A pushed payment: order id, pay state and party, as the server sent them.
    using CodePayBlock =
        std::function<void(const QJsonValue &orderId, const QJsonValue &payState, const QJsonValue &party)>;

    static OVPayHelper &sharedInstance();

    // Hands the server's signed order text to the payment app, which returns to "com.harlo.orvoApp";
    // its own result goes to payHelperBlock as well. An empty text starts nothing.
    void aliPayHelperRequestWithAli_sign(const QString &ali_sign);

    // Sets codePayHelperBlock for as long as screen lives: the slot empties when the screen goes, unless
    // another block has taken it since.
    void setCodePayHelperBlock(QObject *screen, CodePayBlock block);

    PayBlock payHelperBlock;
    CodePayBlock codePayHelperBlock;

private:
    OVPayHelper();
    void didReceivePushedPayment(const QJsonObject &content);

    platform::SequenceChecker sequence_;
    QObject observer_;
    quint64 codePayGeneration_ = 0;
};
