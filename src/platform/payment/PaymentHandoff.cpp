#include "platform/payment/PaymentHandoff.h"

#include <QMutex>
#include <QUrlQuery>

namespace platform::payment {

namespace {

struct Recorder {
    QMutex mutex;
    QList<PaymentHandoff::Order> orders;
    QList<ResultCallback> callbacks;  // one per order
};

Recorder &recorder() {
    static Recorder instance;
    return instance;
}

// The payment app answers with these three fields in the return URL's query; anything else is not ours.
QVariantMap resultOf(const QUrl &url) {
    const QUrlQuery query(url);
    QVariantMap result;
    for (const char *key : {"memo", "result", "resultStatus"}) {
        const QString name = QLatin1String(key);
        if (query.hasQueryItem(name)) result.insert(name, query.queryItemValue(name, QUrl::FullyDecoded));
    }
    return result;
}

}  // namespace

// No payment app answers on a desktop: the callback waits for answerRecordedOrder().
void PaymentHandoff::payOrder(const QString &orderString, const QString &scheme, ResultCallback callback) {
    Recorder &r = recorder();
    QMutexLocker lock(&r.mutex);
    r.orders.append({orderString, scheme});
    r.callbacks.append(std::move(callback));
}

bool PaymentHandoff::answerRecordedOrder(qsizetype index, const QVariantMap &resultDic) {
    ResultCallback callback;
    {
        Recorder &r = recorder();
        QMutexLocker lock(&r.mutex);
        if (index < 0 || index >= r.callbacks.size()) return false;
        callback = r.callbacks.at(index);
    }
    if (callback) callback(resultDic);
    return true;
}

void PaymentHandoff::processOrderWithPaymentResult(const QUrl &url, const ResultCallback &callback) {
    if (callback) callback(resultOf(url));
}

void PaymentHandoff::processAuthResult(const QUrl &url, const ResultCallback &callback) {
    if (callback) callback(resultOf(url));
}

QList<PaymentHandoff::Order> PaymentHandoff::recordedOrders() {
    Recorder &r = recorder();
    QMutexLocker lock(&r.mutex);
    return r.orders;
}

void PaymentHandoff::clearRecordedOrders() {
    Recorder &r = recorder();
    QMutexLocker lock(&r.mutex);
    r.orders.clear();
    r.callbacks.clear();
}

}  // namespace platform::payment
