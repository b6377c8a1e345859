#pragma once

#include <QString>
#include <QtGlobal>

// One row of the homeowner maintenance screen; the pickers keep it and hand it back untouched.
struct OVCustomerEditCellModel {
    QString titleS;
    QString contentS;
    QString subContentS;
    QString mId;  // the value behind the text: a code, a compound id or the seconds of a date
    bool state = false;
    quint64 cellType = 0;
    quint64 editType = 0;  // the field the row edits; the row's identity
    qint32 maxCount = 0;   // 0: no limit

    static OVCustomerEditCellModel factoryCustomerEditCell(const QString &titleS, const QString &contentS,
                                                           const QString &subContentS, bool state,
                                                           quint64 cellType, quint64 editType) {
        return {titleS, contentS, subContentS, QString(), state, cellType, editType, 0};
    }
};
