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

// The memo is shown to the person as it came: a noncharacter (which no text holds, and which Qt's own
// percent-decoding turns into U+FFFD only on some paths) reads as U+FFFD on every path.
QString withoutNoncharacters(QString text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char32_t point = text.at(i).isHighSurrogate() && i + 1 < text.size() &&
                                       text.at(i + 1).isLowSurrogate()
                                   ? QChar::surrogateToUcs4(text.at(i), text.at(i + 1))
                                   : text.at(i).unicode();
        const bool wide = point > 0xFFFF;
        if (QChar::isNonCharacter(point)) text.replace(i, wide ? 2 : 1, QChar(QChar::ReplacementCharacter));
        else if (wide) ++i;
    }
    return text;
}

// The payment app answers with these three fields in the return URL's query; anything else is not ours.
QVariantMap resultOf(const QUrl &url) {
    const QUrlQuery query(url);
    QVariantMap result;
    for (const char *key : {"memo", "result", "resultStatus"}) {
        const QString name = QLatin1String(key);
        if (query.hasQueryItem(name))
            result.insert(name, withoutNoncharacters(query.queryItemValue(name, QUrl::FullyDecoded)));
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
