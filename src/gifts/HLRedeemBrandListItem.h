#pragma once

#include "platform/foundation/Records.h"

#include <QString>

// One exhibitor brand an unofficial order can be bound to.
struct HLRedeemBrandListItem {
    Q_GADGET
    Q_PROPERTY(QString brandId MEMBER brandId)
    Q_PROPERTY(QString brandName MEMBER brandName)
    Q_PROPERTY(QString brandTypeId MEMBER brandTypeId)
    Q_PROPERTY(QString actType MEMBER actType)
    Q_PROPERTY(QString name MEMBER name)
public:
    QString brandId;
    QString brandName;
    QString brandTypeId;
    QString actType;
    QString name;  // the category

    static const platform::KeyMap &keyMap();
};
