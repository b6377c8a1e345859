#pragma once

#include "platform/foundation/Records.h"

#include <QString>

// A fair that the fair chooser lists and the form keeps as its chosen fair.
struct HLWelfareCheckActivityItem {
    Q_GADGET
    Q_PROPERTY(QString activityId MEMBER activityId)
    Q_PROPERTY(QString title MEMBER title)
public:
    QString activityId;     // sent as "fair_id"
    QString title;          // sent as "fair_name"
    bool selected = false;  // the fair the form passed in; drives the check image

    static const platform::KeyMap &keyMap();
};
