#pragma once

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <memory>

// The signed-in staff member: what was typed at sign-in, what the sign-in reply returned, and the
// user agent the application sends. One instance at a time; reach it through orvoUser() each time,
// since signing out replaces it (holders of the old one keep a stale but valid object).
class OVUser {
    Q_GADGET
    Q_PROPERTY(QString account MEMBER account)
    Q_PROPERTY(QString password MEMBER password)
    Q_PROPERTY(uint netType MEMBER netType)
    Q_PROPERTY(QString uid MEMBER uid)
    Q_PROPERTY(QString session_token MEMBER session_token)
    Q_PROPERTY(QString sid MEMBER sid)
    Q_PROPERTY(QString employee_name MEMBER employee_name)
    Q_PROPERTY(QString city_name MEMBER city_name)
    Q_PROPERTY(QString adcodes MEMBER adcodes)
    Q_PROPERTY(QString company_id MEMBER company_id)
    Q_PROPERTY(QString company_name MEMBER company_name)
    Q_PROPERTY(QString department_id MEMBER department_id)
    Q_PROPERTY(QString department_name MEMBER department_name)
    Q_PROPERTY(QString last_login_time MEMBER last_login_time)
    Q_PROPERTY(QString job MEMBER job)
    Q_PROPERTY(QString start_order MEMBER start_order)
    Q_PROPERTY(QString skey MEMBER skey)
    Q_PROPERTY(QString must_chpwd MEMBER must_chpwd)
    Q_PROPERTY(QString chkey MEMBER chkey)
    Q_PROPERTY(QString device MEMBER device)
    Q_PROPERTY(QString client_version MEMBER client_version)
    Q_PROPERTY(QString client_download MEMBER client_download)
    Q_PROPERTY(QString client_upremark MEMBER client_upremark)
    Q_PROPERTY(QString currentAgent MEMBER currentAgent)

public:
    static std::shared_ptr<OVUser> currentOrvoUser();

    // Saves the login data of a sign-in: only the account when the password must be changed.
    void orvoAccountSave(const QJsonObject &loginInfo, bool must_chpwd);
    // Restores the user from the saved login data of the current account.
    void orvoAccountRead();
    // Forgets the signed-in state, keeping the account and the network type. Saved login data that this
    // user's read found standing but unreadable is kept: no sign-in of this run ends, and a later start
    // may read it.
    void orvoAccountRemove();

    // Sets the fields a sign-in reply's "data" carries and returns the login data to be saved.
    QJsonObject applySignInData(const QJsonObject &data);

    QString getUserAgent();
    void deleteUserAgent();

    // key, "_" and this user's account: per-account defaults keys.
    QString defaultsKey(const QString &key) const;

    QString poiSearchCity();
    void setPoiSearchCity(const QString &city) { poiSearchCity_ = city; }

    QString account, password;
    uint netType = 0;
    QString uid, session_token, sid, employee_name, city_name, adcodes, company_id, company_name,
        department_id, department_name, last_login_time, job, start_order, skey, must_chpwd, chkey, device,
        client_version, client_download, client_upremark, currentAgent;

private:
    // Applies a login dictionary by key, "guid" to uid.
    void apply(const QJsonObject &loginInfo);

    QString poiSearchCity_;
    bool savedUnread_ = false;  // the saved login data stood but could not be read
};
