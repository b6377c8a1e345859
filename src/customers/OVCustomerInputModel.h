#pragma once

#include <QString>
#include <QtGlobal>

// One input row of the homeowner and ticket forms: its title, its text and the limits of its input.
struct OVCustomerInputModel {
    QString placeholderS;     // the row's title, shown as the placeholder
    QString text;             // typed, or set from a chosen option
    qint64 keyboardType = 0;  // the platform's keyboard kind; 0 the default keyboard
    qint64 maxLimit = 0;      // UTF-16 units; 0 for no limit
};
