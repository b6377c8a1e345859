#pragma once

#include <QtCore/qobjectdefs.h>
#include <QString>

// One day of a fair: the text shown and the value sent as "time".
struct OVFairDateItem {
    Q_GADGET
    Q_PROPERTY(QString key MEMBER key)
    Q_PROPERTY(QString value MEMBER value)
public:
    QString key;
    QString value;

    // Lists of these are properties of other records, which compare them.
    bool operator==(const OVFairDateItem &) const = default;
};
