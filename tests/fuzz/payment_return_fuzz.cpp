// Any address the payment app returns with: the result is reported once, holds only the three result
// fields as texts, and the fields of a result come back the same from an address made of them.
#include "platform/payment/PaymentHandoff.h"

#include <QUrl>
#include <QUrlQuery>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

using platform::payment::PaymentHandoff;

namespace {

void require(bool holds) {
    if (!holds) std::abort();
}

QVariantMap reported(const QUrl &url, bool payment) {
    int calls = 0;
    QVariantMap result;
    const auto callback = [&](const QVariantMap &answer) {
        ++calls;
        result = answer;
    };
    if (payment)
        PaymentHandoff::processOrderWithPaymentResult(url, callback);
    else
        PaymentHandoff::processAuthResult(url, callback);
    require(calls == 1);
    return result;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const QUrl url(text);
    for (const bool payment : {true, false}) {
        const QVariantMap result = reported(url, payment);
        for (auto it = result.cbegin(); it != result.cend(); ++it) {
            require(it.key() == u"memo" || it.key() == u"result" || it.key() == u"resultStatus");
            require(it.value().typeId() == QMetaType::QString);
        }
        QUrlQuery query;
        for (auto it = result.cbegin(); it != result.cend(); ++it)
            query.addQueryItem(it.key(), QString::fromLatin1(QUrl::toPercentEncoding(it.value().toString())));
        QUrl again(QStringLiteral("com.harlo.orvoApp://safepay/"));
        again.setQuery(query);
        require(reported(again, payment) == result);
    }
    return 0;
}
