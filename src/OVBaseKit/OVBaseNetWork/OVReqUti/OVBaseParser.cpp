/*
 * Turns a server reply's bytes into a state, a code, the decoded value and a message, handed to
 * the caller's finish callback once on every path. Replies coded 1005, 1007, 1011 or 1012 also end
 * the sign-in through a handler the application registers, run on the main thread.
 */
#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseParser.h"

#include "platform/foundation/Json.h"
#include "platform/foundation/Scheduler.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>

using namespace Qt::StringLiterals;

const QString OVBaseParser::kRequestFailed = u"请求失败，请稍后重试"_s;

namespace {

const QString kBadSignature = u"签名错误，请重新登录"_s;

// The handler and its lock live in a function-local static, built on first use.
struct HandlerSlot {
    QMutex mutex;
    OVBaseParser::SignInEndedHandler handler;
};

HandlerSlot &handlerSlot() {
    static HandlerSlot slot;
    return slot;
}

void endSignIn(const QString &alertTitle) {
    OVBaseParser::SignInEndedHandler handler;
    {
        HandlerSlot &slot = handlerSlot();
        QMutexLocker lock(&slot.mutex);
        // The handler is copied under the lock and called after it is released, so the handler may
        // itself set a new handler without deadlocking.
        handler = slot.handler;
    }
    if (!handler) return;
    if (platform::dispatch::isMainThread()) {
        handler(alertTitle);
    } else {
        // Off the main thread the call is posted to the main queue, so finish below may run before
        // the handler does.
        platform::dispatch::mainQueue([handler, alertTitle] { handler(alertTitle); });
    }
}

bool isCodeType(const QJsonValue &code) {
    return code.isUndefined() || code.isNull() || code.isDouble() || code.isString();
}

}  // namespace

void OVBaseParser::setSignInEndedHandler(SignInEndedHandler handler) {
    HandlerSlot &slot = handlerSlot();
    QMutexLocker lock(&slot.mutex);
    slot.handler = std::move(handler);
}

void OVBaseParser::parserUtilityWithData(const QByteArray &data, const FinishParser &finish) {
    if (data.isEmpty()) {
        // Empty data reports code -1; unparsable or non-object JSON reports code 0, with an array
        // passed on as the value.
        finish(StateFailure, -1, QJsonValue(QJsonValue::Undefined), kRequestFailed);
        return;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError) {
        finish(StateFailure, 0, QJsonValue(QJsonValue::Undefined), kRequestFailed);
        return;
    }
    if (!document.isObject()) {
        finish(StateFailure, 0, document.isArray() ? QJsonValue(document.array()) : QJsonValue(),
               kRequestFailed);
        return;
    }
    const QJsonObject object = document.object();
    const QJsonValue code = object.value("code"_L1);
    const QJsonValue msg = object.value("msg"_L1);
    // A code or message of a type no server sends is a broken reply, never a success.
    if (!isCodeType(code)) {
        finish(StateFailure, 0, object, kRequestFailed);
        return;
    }
    // A string message is used as is, an absent one gives empty text, and any other type gives the
    // generic failure text.
    const QString message =
        msg.isString() ? msg.toString() : (platform::isAbsent(msg) ? QString() : kRequestFailed);

    if (platform::textValue(code) == "0"_L1) {
        finish(StateSuccess, 0, object, message);
        return;
    }
    const int codeValue = platform::intValue(code);
    int state = StateFailure;
    // The sign-in codes use the server's message as the alert title, the signature codes a fixed
    // one; every non-zero code still reaches finish.
    if (codeValue == 1005 || codeValue == 1007) {
        endSignIn(message);
        state = StateSignInEnded;
    } else if (codeValue == 1011 || codeValue == 1012) {
        endSignIn(kBadSignature);
        state = StateSignInEnded;
    }
    finish(state, codeValue, object, message);
}
