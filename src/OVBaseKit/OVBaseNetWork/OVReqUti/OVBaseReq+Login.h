#pragma once

#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseReq.h"

#include <QVariantMap>

// Sign-in
namespace OVBaseReq {

void loginReqForPhoneCodeWithAccount(
    const QString &account, const QString &password,
    std::function<void(bool success, const QString &message, const QString &life)> finishRequest);
void loginReqForLoginWithParamer(
    const QVariantMap &paramer,
    std::function<void(bool success, const QString &message, const QString &must_chpwd)> finishRequest);
void loginReqForResetPasswordWithParamer(const QVariantMap &paramer, FinishBlock finishRequest);
void loginReqForExistAcccountFinishRequest(FinishBlock finishRequest);
void loginReqForCheckNewVersionFinishRequest(
    std::function<void(bool success, const QString &client_version, const QString &client_download,
                       const QString &client_upremark, const QString &message)>
        finishRequest);
void loginReqForSetRegid(const QString &regid, FinishBlock finishRequest);
QString getIPAddress();

}  // namespace OVBaseReq
