#pragma once

#include "platform/foundation/Records.h"

#include <QString>

// A colleague entry of the call-back sharing: a colleague whose pool one may work, or one allowed to
// work one's own pool.
struct OVAssignMember {
    Q_GADGET
    Q_PROPERTY(QString mermberId MEMBER mermberId)
    Q_PROPERTY(QString fairId MEMBER fairId)
    Q_PROPERTY(QString patchId MEMBER patchId)
    Q_PROPERTY(QString otherId MEMBER otherId)
    Q_PROPERTY(QString mermberName MEMBER mermberName)
    Q_PROPERTY(QString numberId MEMBER numberId)
public:
    QString mermberId;  // the entry's id, sent to delete it
    QString fairId;
    QString patchId;  // the colleague whose pool is worked, sent as "other_user_id"
    QString otherId;
    QString mermberName;
    QString numberId;  // the colleague's staff number

    static const platform::KeyMap &keyMap();
};
