/*
 * Declares the fair record that is filled from server JSON through its gadget properties and the
 * names in keyMap.
 */
#pragma once

#include "platform/foundation/Records.h"
#include "visits/OVFairDateItem.h"

#include <QList>
#include <QString>

// A fair of the shuttle-bus chooser with its days.
struct OVFairItem {
    Q_GADGET
    Q_PROPERTY(QString fairId MEMBER fairId)
    Q_PROPERTY(QString fairName MEMBER fairName)
    Q_PROPERTY(QString address MEMBER address)
    Q_PROPERTY(QString typeId MEMBER typeId)
    Q_PROPERTY(double startTime MEMBER startTime)
    Q_PROPERTY(double endTime MEMBER endTime)
    Q_PROPERTY(QList<OVFairDateItem> dateItems MEMBER dateItems)
public:
    QString fairId;
    QString fairName;
    QString address;
    QString typeId;
    // Times are plain numbers from the reply, 0 when absent.
    double startTime = 0;
    double endTime = 0;
    QList<OVFairDateItem> dateItems;

    // Pairs each property name with its JSON key; address has no entry.
    static const platform::KeyMap &keyMap();
};
