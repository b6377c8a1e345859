#pragma once

#include <QtCore/qobjectdefs.h>
#include <QString>

// One ticket category offered when a result is categorised; code 0 is the ordinary ticket.
struct OVCheckTicketBlackListModel {
    Q_GADGET
    Q_PROPERTY(QString mCode MEMBER mCode)
    Q_PROPERTY(QString mName MEMBER mName)
public:
    QString mCode;
    QString mName;

    static OVCheckTicketBlackListModel factoryBlackListModel(const QString &mCode, const QString &mName) {
        return {mCode, mName};
    }
};
