/*
 * Keeps the masked phone in step with the phone, whether a record is filled key by key or mapped
 * by property.
 */
#include "customers/OVCustomerModel.h"

#include "platform/foundation/Json.h"

using namespace Qt::StringLiterals;

void OVCustomerModel::setContacts_mobile(const QString &mobile) {
    contacts_mobile_ = mobile;
    maskMobile();
}

void OVCustomerModel::maskMobile() {
    // Only an 11-character phone is masked: "abcdefghijk" becomes "abc****hijk"; any other length
    // leaves contacts_mobile_secret as it was.
    if (contacts_mobile_.size() == 11)
        contacts_mobile_secret = QString(contacts_mobile_).replace(3, 4, u"****"_s);
}

void OVCustomerModel::didFill(const QJsonObject &row) {
    const QJsonValue restart = row.value("pmbapp_restart_time"_L1);
    if (!platform::isAbsent(restart)) pmbappRestartTime = double(platform::longLongValue(restart));
    maskMobile();
}

void OVCustomerModel::didMap(const QJsonObject &) {
    maskMobile();
}
