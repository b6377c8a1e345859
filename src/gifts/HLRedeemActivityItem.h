#pragma once

#include "platform/foundation/Records.h"

#include <QString>

// One fair open for redemption.
struct HLRedeemActivityItem {
    Q_GADGET
    Q_PROPERTY(QString activityId MEMBER activityId)
public:
    QString activityId;

    static const platform::KeyMap &keyMap();  // activityId <- "id"
};
