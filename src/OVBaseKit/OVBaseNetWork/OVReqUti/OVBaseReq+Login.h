/*
 * Declares the sign-in requests of OVBaseReq: fetching a phone code, login, password reset,
 * sign-out, the version check and push-id registration, plus a local read of the device address.
 * Each request returns a Task.
 */
#pragma once

#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseReq.h"

#include <QVariantMap>

// Sign-in
namespace OVBaseReq {

// The password is hashed before sending; the value reported is the server's data.life.
Task loginReqForPhoneCodeWithAccount(
    const QString &account, const QString &password,
    std::function<void(bool success, const QString &message, const QString &life)> finishRequest);
// Reports must_chpwd after the session is stored; a reply without a sid and skey fails.
Task loginReqForLoginWithParamer(
    const QVariantMap &paramer,
    std::function<void(bool success, const QString &message, const QString &must_chpwd)> finishRequest);
Task loginReqForResetPasswordWithParamer(const QVariantMap &paramer, FinishBlock finishRequest);
// Signs out. When the sign-in has already ended, the callback does not run.
Task loginReqForExistAcccountFinishRequest(FinishBlock finishRequest);
Task loginReqForCheckNewVersionFinishRequest(
    std::function<void(bool success, const QString &client_version, const QString &client_download,
                       const QString &client_upremark, const QString &message)>
        finishRequest);
Task loginReqForSetRegid(const QString &regid, FinishBlock finishRequest);
// A local device read, not a request.
QString getIPAddress();

}  // namespace OVBaseReq
