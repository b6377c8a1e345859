/*
 * Handles sign-in, sign-out, password reset, the version check and push-id registration. The two
 * sign-in calls, sign-out and registration post to OVInterface addresses through PXNetWorking and
 * have OVBaseParser turn the reply into a state. Password reset and the version check go through
 * OVReqCall to the API address. postSignIn funnels both sign-in calls into one success, message
 * and value callback. Login also stores the new session on the user from orvoUser() before it
 * reports, so the callback runs with that session already in place.
 */
#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseReq+Login.h"

#include "OVBaseKit/OVBaseNetWork/OVReqUti/HLHash.h"
#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseParser.h"
#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVInterface.h"
#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVReqCall.h"
#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVReqMethods.h"
#include "OVBaseKit/OVBaseNetWork/OVReqUti/PXNetWorking.h"
#include "account/GeneralProperty.h"
#include "platform/device/DeviceInfo.h"
#include "platform/foundation/Json.h"

#include <QJsonObject>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// Posts params to url; OVReqCall serves only the API address, not the sign-in paths. A transport failure
// reaches `failed` with its message, a cancelled call nothing; a reply goes through the parser to `parsed`.
OVBaseReq::Task post(const QString &url, const QVariantMap &params,
                     std::function<void(const QString &message)> failed, OVBaseParser::FinishParser parsed) {
    return PXNetWorking::postWithUrl(
        url, false, params,
        [parsed = std::move(parsed)](const QByteArray &reply) {
            OVBaseParser::parserUtilityWithData(reply, parsed);
        },
        OVReqCall::unlessCancelled([failed = std::move(failed)](const platform::net::Error &error) {
            failed(OVReqCall::transportFailureMessage(error));
        }));
}

// A reply that is not an object reads as an empty object, so the member is then looked up in
// nothing.
QString dataText(const QJsonValue &reply, QLatin1StringView member) {
    return platform::textValue(OVReqCall::data(reply.toObject(), member));
}

using SignInFinish = std::function<void(bool success, const QString &message, const QString &value)>;

// The two sign-in calls: a failure, by transport or by the server, reports its message without a value; an
// ended sign-in reports nothing; any other reply reports the value read from it, or fails as unreadable
// when `value` finds none.
OVBaseReq::Task postSignIn(const QString &url, const QVariantMap &params, SignInFinish finish,
                           std::function<std::optional<QString>(const QJsonValue &reply)> value) {
    return post(
        url, params, [finish](const QString &message) { finish(false, message, QString()); },
        [finish, value = std::move(value)](int state, int, const QJsonValue &reply, const QString &message) {
            // When the sign-in has ended, the finish callback is never called, so callers must not
            // wait on it in that state.
            if (state == OVBaseParser::StateSignInEnded) return;
            if (state == OVBaseParser::StateFailure) {
                finish(false, message, QString());
                return;
            }
            // This runs for every state other than an ended sign-in and a failure. value may have
            // side effects: login saves the session inside it.
            if (const std::optional<QString> read = value(reply)) {
                finish(true, QString(), *read);
            } else {
                // The parser's generic failure text is used here, because the server sent no
                // message for a reply it marked as successful.
                finish(false, OVBaseParser::kRequestFailed, QString());
            }
        });
}

// A number, null or missing member fails this test, so a numeric sid would not count as a session.
bool isNonEmptyText(const QJsonValue &value) {
    return value.isString() && !value.toString().isEmpty();
}

// Without a session id and a signing key every later call would go out unsigned and without a session
// while the app looks signed in: such a reply is no sign-in.
bool givesSession(const QJsonObject &data) {
    // For example, {"sid":"a","user_info":{"skey":"b"}} passes. The same object with "skey":""
    // fails, and so does one with no user_info.
    return isNonEmptyText(data.value("sid"_L1)) &&
           isNonEmptyText(data.value("user_info"_L1).toObject().value("skey"_L1));
}

}  // namespace

OVBaseReq::Task OVBaseReq::loginReqForPhoneCodeWithAccount(
    const QString &account, const QString &password,
    std::function<void(bool success, const QString &message, const QString &life)> finishRequest) {
    // The password goes through hl_hash before it is put into the params.
    const QVariantMap params{{u"account"_s, account}, {u"password"_s, hl_hash(password)}};
    // The lambda returns a plain QString, which always converts to an engaged optional. This call
    // therefore never fails as unreadable; a missing life arrives as whatever textValue gives.
    return postSignIn(OVInterface::sharedInterface().send_login_smscode(), params, std::move(finishRequest),
                      [](const QJsonValue &reply) { return dataText(reply, "life"_L1); });
}

OVBaseReq::Task OVBaseReq::loginReqForLoginWithParamer(
    const QVariantMap &paramer,
    std::function<void(bool success, const QString &message, const QString &must_chpwd)> finishRequest) {
    return postSignIn(OVInterface::sharedInterface().login(), paramer, std::move(finishRequest),
                      [](const QJsonValue &reply) -> std::optional<QString> {
                          const QJsonObject data = OVReqCall::data(reply.toObject()).toObject();
                          // The session check comes before the user is touched, so a rejected
                          // reply leaves the stored user unchanged by this call.
                          if (!givesSession(data)) return std::nullopt;
                          const std::shared_ptr<OVUser> user = orvoUser();
                          // applySignInData returns the login info that is saved next. The save is
                          // also told whether must_chpwd is "1", and the same must_chpwd becomes
                          // the callback's value.
                          const QJsonObject loginInfo = user->applySignInData(data);
                          user->orvoAccountSave(loginInfo, user->must_chpwd == "1"_L1);
                          return user->must_chpwd;
                      });
}

OVBaseReq::Task OVBaseReq::loginReqForResetPasswordWithParamer(const QVariantMap &paramer,
                                                               FinishBlock finishRequest) {
    // On success the server's message is dropped and an empty message is reported.
    return OVReqCall::post(
        OVReqParams::callerThenMethod(paramer, OVReqMethod::kResetPwd),
        [finishRequest](const QJsonObject &, const QString &) { finishRequest(true, {}); },
        OVReqCall::failureOf(finishRequest));
}

OVBaseReq::Task OVBaseReq::loginReqForExistAcccountFinishRequest(FinishBlock finishRequest) {
    // Signs out with no params. An ended sign-in gets no callback, and a success reports an empty
    // message.
    return post(
        OVInterface::sharedInterface().login_out(), QVariantMap(),
        [finishRequest](const QString &message) { finishRequest(false, message); },
        [finishRequest](int state, int, const QJsonValue &, const QString &message) {
            if (state == OVBaseParser::StateSignInEnded) return;
            finishRequest(state == OVBaseParser::StateSuccess,
                          state == OVBaseParser::StateSuccess ? QString() : message);
        });
}

OVBaseReq::Task OVBaseReq::loginReqForCheckNewVersionFinishRequest(
    std::function<void(bool success, const QString &client_version, const QString &client_download,
                       const QString &client_upremark, const QString &message)>
        finishRequest) {
    return OVReqCall::post(
        OVReqParams::own(QString::fromLatin1(OVReqMethod::kLastestVersion)),
        [finishRequest](const QJsonObject &reply, const QString &message) {
            // The three texts are read without checking that they are present, so a reply without
            // them still reports success with whatever textValue gives.
            finishRequest(true, dataText(reply, "client_version"_L1), dataText(reply, "client_download"_L1),
                          dataText(reply, "client_upremark"_L1), message);
        },
        OVReqCall::failureOf(finishRequest));
}

OVBaseReq::Task OVBaseReq::loginReqForSetRegid(const QString &regid, FinishBlock finishRequest) {
    // The method travels inside the params because this post goes straight to commonDomain rather
    // than through OVReqCall.
    const QVariantMap params{{u"method"_s, QString::fromLatin1(OVReqMethod::kSetregid)}, {u"regid"_s, regid}};
    // Unlike the other calls, an ended sign-in still answers, with an empty message.
    return post(
        OVInterface::sharedInterface().commonDomain(), params,
        [finishRequest](const QString &message) { finishRequest(false, message); },
        [finishRequest](int state, int, const QJsonValue &, const QString &message) {
            finishRequest(state == OVBaseParser::StateSuccess,
                          state == OVBaseParser::StateSignInEnded ? u""_s : message);
        });
}

QString OVBaseReq::getIPAddress() {
    // Reads the device's own IPv4 address; no request is made.
    return platform::DeviceInfo::ipv4Address();
}
