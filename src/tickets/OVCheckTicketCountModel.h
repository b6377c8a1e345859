#pragma once

#include <QtCore/qobjectdefs.h>
#include <QList>
#include <QString>

// One vote-count option of a categorised result: the text shown and the code sent as "ticket_count".
struct OVCheckTicketCountModel {
    Q_GADGET
    Q_PROPERTY(QString mCount MEMBER mCount)
    Q_PROPERTY(QString mId MEMBER mId)
public:
    QString mCount;
    QString mId;

    static OVCheckTicketCountModel factoryCountModel(const QString &mCount, const QString &mId) {
        return {mCount, mId};
    }

    // The fixed options in the order offered; the first ("一票") is the default count.
    static QList<OVCheckTicketCountModel> countOptions() {
        return {factoryCountModel(QStringLiteral("一票"), QStringLiteral("1")),
                factoryCountModel(QStringLiteral("两票"), QStringLiteral("2")),
                factoryCountModel(QStringLiteral("三票"), QStringLiteral("3")),
                factoryCountModel(QStringLiteral("多票"), QStringLiteral("9"))};
    }
};
