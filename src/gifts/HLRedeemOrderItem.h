#pragma once

#include "platform/foundation/Records.h"

#include <QString>

// One order the homeowner placed with an exhibitor.
struct HLRedeemOrderItem {
    Q_GADGET
    Q_PROPERTY(QString orderNum MEMBER orderNum)
    Q_PROPERTY(QString brandName MEMBER brandName)
    Q_PROPERTY(QString brandId MEMBER brandId)
    Q_PROPERTY(QString actType MEMBER actType)
    Q_PROPERTY(QString actTypeName MEMBER actTypeName)
    Q_PROPERTY(quint64 orderStatus MEMBER orderStatus)
    Q_PROPERTY(quint64 orderType MEMBER orderType)
    Q_PROPERTY(bool shouldDisplayAlert MEMBER shouldDisplayAlert)
    Q_PROPERTY(int isOrderInput MEMBER isOrderInput)
    Q_PROPERTY(bool isJieJiangDone MEMBER isJieJiangDone)
public:
    QString orderNum;  // the identity inside a group
    QString brandName;
    QString brandId;
    QString actType;
    QString actTypeName;
    quint64 orderStatus = 0;  // 1 redeemed, 2 charged back, anything else neither
    quint64 orderType = 0;    // 1 an unofficial order
    bool shouldDisplayAlert = false;
    int isOrderInput = 0;  // 1 entered before, anything else new
    bool isJieJiangDone = false;
    // Local: chosen for the announcement on the announce tab.
    bool isSelected = false;

    static const platform::KeyMap &keyMap();
};
