#pragma once

#include <QList>
#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <functional>

namespace platform::payment {

// The payment app's result: "memo", "result" and "resultStatus" as texts.
using ResultCallback = std::function<void(const QVariantMap &resultDic)>;

// The hand-off to the payment app. A desktop has no payment app: an order is only recorded (the demo and
// the tests read it back), and a result comes back later as a return URL that the application routes here.
class PaymentHandoff {
public:
    struct Order {
        QString orderString;
        QString scheme;  // the URL scheme the payment app returns to
    };

    // The callback hears the hand-off's own result; without a payment app there is none.
    static void payOrder(const QString &orderString, const QString &scheme, ResultCallback callback);
    // A return URL whose host is "safepay": its query holds the payment result.
    static void processOrderWithPaymentResult(const QUrl &url, const ResultCallback &callback);
    // A return URL whose host is "platformapi": its query holds an authorisation result.
    static void processAuthResult(const QUrl &url, const ResultCallback &callback);

    static QList<Order> recordedOrders();
    static void clearRecordedOrders();
    // Tests and the demo: answers the recorded order at index through its own callback, as a payment app
    // would; false when there is no such order.
    static bool answerRecordedOrder(qsizetype index, const QVariantMap &resultDic);
};

}  // namespace platform::payment
