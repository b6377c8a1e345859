#pragma once

#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVReqParams.h"
#include "OVBaseKit/OVBaseNetWork/OVReqUti/PXNetWorking.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QLatin1StringView>
#include <QString>
#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>

// The steps every catalogue call shares: post the parameters to the API address, hand the reply to the
// parser and route its states. An ended sign-in reaches neither block: the parser has already put up its
// alert and the login screen.
class OVReqCall {
public:
    // The reply's code was "0".
    using Success = std::function<void(const QJsonObject &reply, const QString &message)>;
    // Any other code (reply holds the decoded reply), an empty reply (code -1) or a transport failure
    // (code -1, empty reply, transportFailureMessage). A cancelled call reaches neither block.
    using Failure = std::function<void(int code, const QJsonObject &reply, const QString &message)>;

    // Every transport failure reads so.
    static const QString kTimeoutMessage;

    // What a screen hears of a request that brought no reply: a body past the reply limit reads as an
    // unreadable reply, everything else as kTimeoutMessage.
    static QString transportFailureMessage(const platform::net::Error &error);

    // The failure block of every request the catalogue makes: a cancelled request ends silently, as
    // whoever cancelled it no longer wants its answer; any other failure goes on to `failed`.
    static PXNetWorking::Failure unlessCancelled(PXNetWorking::Failure failed);

    static PXNetWorking::Task post(const OVReqParams &params, Success success, Failure failure);
    // As post(), and each failure first goes to the log under the call's method (logFailure).
    static PXNetWorking::Task postLogged(const OVReqParams &params, Success success, Failure failure);
    // A call whose reply gives nothing but its outcome: (flag, message).
    static PXNetWorking::Task postForFlag(const OVReqParams &params,
                                          std::function<void(bool success, const QString &message)> finish);

    // The error line of a failed call: its method and reply code (-1: no reply), never its parameters or
    // the server's text, which may carry a scanned code or a phone.
    static void logFailure(const QString &method, int code);

    // The reply's "data", and one member of it (undefined when "data" is not an object).
    static QJsonValue data(const QJsonObject &reply);
    static QJsonValue data(const QJsonObject &reply, QLatin1StringView member);

    // The failure block of a call whose finish takes the outcome first and the message last: it answers
    // false, an empty value for each one between, and the message.
    template <typename... Values>
    static Failure failureOf(std::function<void(bool, Values...)> finish) {
        static_assert(
            std::is_same_v<std::decay_t<std::tuple_element_t<sizeof...(Values) - 1, std::tuple<Values...>>>,
                           QString>,
            "the finish takes the message last");
        return [finish = std::move(finish)](int, const QJsonObject &, const QString &message) {
            [&]<size_t... I>(std::index_sequence<I...>) {
                finish(false, emptyOr<I + 1 == sizeof...(Values), std::decay_t<Values>>(message)...);
            }
            (std::index_sequence_for<Values...>{});
        };
    }

private:
    template <bool IsMessage, typename Value>
    static Value emptyOr(const QString &message) {
        if constexpr (IsMessage)
            return message;
        else
            return Value{};
    }
};
