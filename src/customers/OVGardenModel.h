#pragma once

#include <QtCore/qobjectdefs.h>
#include <QString>

// One residential compound, filled key by key ("id" into mId).
struct OVGardenModel {
    Q_GADGET
    Q_PROPERTY(QString mId MEMBER mId)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString addr MEMBER addr)
    Q_PROPERTY(QString area_code_name MEMBER area_code_name)
    Q_PROPERTY(QString jp MEMBER jp)
public:
    QString mId;
    QString name;
    QString addr;
    QString area_code_name;
    QString jp;  // the compound's search key
};
