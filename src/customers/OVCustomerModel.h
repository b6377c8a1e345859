#pragma once

#include <QtCore/qobjectdefs.h>
#include <QJsonObject>
#include <QString>

// One homeowner ticket of a list reply. My homeowners fill it key by key; the not-attending list maps it
// by property name, which declares no key map, so there "id" and "pmbapp_restart_time" reach nothing.
// A row's own "contacts_mobile_secret" is kept only when its phone cannot be masked: the form masked
// from an 11-character phone wins, whatever order the keys come in.
struct OVCustomerModel {
    Q_GADGET
    Q_PROPERTY(QString mId MEMBER mId)
    Q_PROPERTY(QString fair_id MEMBER fair_id)
    Q_PROPERTY(QString contacts_id MEMBER contacts_id)
    Q_PROPERTY(QString ticket_num MEMBER ticket_num)
    Q_PROPERTY(QString contacts_name MEMBER contacts_name)
    Q_PROPERTY(QString contacts_mobile READ contacts_mobile WRITE setContacts_mobile)
    Q_PROPERTY(QString contacts_mobile_secret MEMBER contacts_mobile_secret)
    Q_PROPERTY(QString send_time MEMBER send_time)
    Q_PROPERTY(QString fairtype_id MEMBER fairtype_id)
    Q_PROPERTY(QString ico_url MEMBER ico_url)
    Q_PROPERTY(QString ticket_address MEMBER ticket_address)
    Q_PROPERTY(QString fair_str MEMBER fair_str)
    Q_PROPERTY(QString s_employee_dep MEMBER s_employee_dep)
    Q_PROPERTY(double pmbappRestartTime MEMBER pmbappRestartTime)
public:
    QString mId;
    QString fair_id;
    QString contacts_id;
    QString ticket_num;
    QString contacts_name;
    QString contacts_mobile_secret;  // the phone with its 4th to 7th characters hidden, for display
    QString send_time;               // seconds since 1970 as text
    QString fairtype_id;
    QString ico_url;
    QString ticket_address;
    QString fair_str;
    QString s_employee_dep;
    double pmbappRestartTime = 0;  // the companion app's last start, seconds since 1970; 0: none recorded

    const QString &contacts_mobile() const { return contacts_mobile_; }
    // An 11-character number also sets the masked form; any other length leaves it as it was.
    void setContacts_mobile(const QString &mobile);

    // Key-by-key filling takes "pmbapp_restart_time" as whole seconds.
    void didFill(const QJsonObject &row);
    void didMap(const QJsonObject &row);

private:
    void maskMobile();

    QString contacts_mobile_;
};
