#pragma once

#include "platform/foundation/Records.h"

#include <QString>

// One gate of a fair; every gate check names the gate it was made at.
struct OVTicketEntrance {
    Q_GADGET
    Q_PROPERTY(QString entranceId MEMBER entranceId)
    Q_PROPERTY(QString fairId MEMBER fairId)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(double createTime MEMBER createTime)
public:
    QString entranceId;
    QString fairId;
    QString name;
    double createTime = 0;

    static const platform::KeyMap &keyMap();
};
