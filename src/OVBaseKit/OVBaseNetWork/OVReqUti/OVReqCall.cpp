/*
 * Builds the catalogue's request steps on PXNetWorking. post() sends a parameter dictionary to the
 * common domain, feeds the reply bytes to OVBaseParser and turns its success and failure states
 * into the Success and Failure blocks. postLogged and postForFlag both wrap post(): postLogged
 * adds a log line for each failure, and postForFlag reduces the outcome to a flag and a message
 * through failureOf. Transport failures pass through unlessCancelled before they reach the
 * caller's block.
 */
#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVReqCall.h"

#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseParser.h"
#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVInterface.h"
#include "platform/foundation/Logger.h"

using namespace Qt::StringLiterals;

const QString OVReqCall::kTimeoutMessage = u"请求超时，请稍后重试"_s;

QString OVReqCall::transportFailureMessage(const platform::net::Error &error) {
    // A tooLarge error reuses the parser's unreadable-reply text. Every other transport error,
    // such as a timeout or a refused connection, shares kTimeoutMessage.
    return error.tooLarge ? OVBaseParser::kRequestFailed : kTimeoutMessage;
}

PXNetWorking::Task OVReqCall::post(const OVReqParams &params, Success success, Failure failure) {
    auto onReply = [success, failure](const QByteArray &bytes) {
        OVBaseParser::parserUtilityWithData(
            bytes, [&](int state, int code, const QJsonValue &reply, const QString &message) {
                switch (state) {
                    case OVBaseParser::StateSuccess:
                        success(reply.toObject(), message);
                        break;
                    case OVBaseParser::StateFailure:
                        failure(code, reply.toObject(), message);
                        break;
                    // States other than success and failure call neither block, so the caller
                    // hears nothing from that reply.
                    default:
                        break;
                }
            });
    };
    auto onFailure = [failure](const platform::net::Error &error) {
        // Code -1 with an empty object marks a call that brought no reply at all.
        failure(-1, QJsonObject(), transportFailureMessage(error));
    };
    // Only the failure path is wrapped in unlessCancelled. The false is the refreshCache flag,
    // which requestWithUrl ignores.
    return PXNetWorking::postWithUrl(OVInterface::sharedInterface().commonDomain(), false,
                                     params.dictionary(), std::move(onReply),
                                     unlessCancelled(std::move(onFailure)));
}

PXNetWorking::Failure OVReqCall::unlessCancelled(PXNetWorking::Failure failed) {
    return [failed = std::move(failed)](const platform::net::Error &error) {
        if (!error.cancelled) failed(error);
    };
}

PXNetWorking::Task OVReqCall::postLogged(const OVReqParams &params, Success success, Failure failure) {
    // Read once, before posting, so the failure block can name the method. A dictionary without
    // "method" gives an empty name.
    const QString method = params.dictionary().value(u"method"_s).toString();
    return post(
        params, std::move(success),
        [method, failure = std::move(failure)](int code, const QJsonObject &reply, const QString &message) {
            // The log line is written before the caller's failure block runs.
            logFailure(method, code);
            failure(code, reply, message);
        });
}

PXNetWorking::Task OVReqCall::postForFlag(const OVReqParams &params,
                                          std::function<void(bool, const QString &)> finish) {
    // On success the reply body is dropped and only the message reaches finish. failureOf supplies
    // false and the message on any failure.
    return post(
        params, [finish](const QJsonObject &, const QString &message) { finish(true, message); },
        OVReqCall::failureOf(finish));
}

void OVReqCall::logFailure(const QString &method, int code) {
    platform::log::error("{} failed with code {}", method, code);
}

QJsonValue OVReqCall::data(const QJsonObject &reply) {
    return reply.value("data"_L1);
}

QJsonValue OVReqCall::data(const QJsonObject &reply, QLatin1StringView member) {
    const QJsonValue data = reply.value("data"_L1);
    // Both a missing member and a non-object "data" give Undefined. For example, {"data":[1]} with
    // any member gives Undefined, not Null.
    return data.isObject() ? data.toObject().value(member) : QJsonValue(QJsonValue::Undefined);
}
