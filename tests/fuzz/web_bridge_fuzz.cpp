// Any message a page sends over the bridge: either no call, or a call with a numeric id and a name whose
// answer names the same id and carries a value exactly when there is one. The same text as the calling
// document's address meets the web screen's origin rule: the session and request handlers answer only
// https pages of the organiser's own hosts.
#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVInterface.h"
#include "platform/web/WebBridgeCall.h"
#include "uikit/HLWebViewController.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

using platform::WebBridgeCall;

namespace {

void require(bool holds) {
    if (!holds) std::abort();
}

void checkAnswer(const QJsonValue &id, const QJsonValue &answer) {
    const QJsonObject reply =
        QJsonDocument::fromJson(WebBridgeCall::answerText(id, answer).toUtf8()).object();
    require(reply.value(QStringLiteral("id")) == id);
    require(reply.contains(QStringLiteral("value")) == !answer.isUndefined());
}

bool sameOrigin(const QUrl &page, const QString &root) {
    const QUrl own(root);
    return page.host().compare(own.host(), Qt::CaseInsensitive) == 0 && page.port(443) == own.port(443);
}

void checkOrigin(const QString &address) {
    const QUrl page(address);
    if (!HLWebViewController::isOrganiserPage(page)) return;
    const OVInterface &addresses = OVInterface::sharedInterface();
    require(page.scheme() == u"https" && !page.host().isEmpty());
    require(sameOrigin(page, addresses.siteRoot) || sameOrigin(page, addresses.commonDomain()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QString message = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    checkOrigin(message);
    const std::optional<WebBridgeCall> call = WebBridgeCall::read(message);
    if (!call) return 0;
    require(call->id.isDouble() && std::isfinite(call->id.toDouble()));
    checkAnswer(call->id, QJsonValue(QJsonValue::Undefined));
    checkAnswer(call->id, call->payload);
    return 0;
}
