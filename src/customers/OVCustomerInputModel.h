#pragma once

#include "customers/HLCreateRecordConfigItem.h"
#include "customers/OVActivityListModel.h"
#include "customers/OVChannelDataModel.h"
#include "customers/OVChannelTypeModel.h"
#include "customers/OVGiftActivityModel.h"
#include "customers/OVPayTypeModel.h"
#include "tickets/OVCheckTicketBlackListModel.h"
#include "tickets/OVCheckTicketCountModel.h"

#include <QGeoCoordinate>
#include <QString>
#include <QtGlobal>
#include <memory>
#include <optional>

// One input row of the homeowner and ticket forms: its title, its text, the limits of its input, an
// optional action button with the name of the screen action it runs, and the option chosen for the row.
// Screens and cells share a row through a shared_ptr, so what a cell writes the screen reads.
struct OVCustomerInputModel {
    QString placeholderS;  // the row's title, shown as the placeholder; screens also know rows by it
    QString text;          // typed, or set from a chosen option
    bool isExistActBtn = false;
    QString actNormalImageS;  // image names of the action button
    QString actHighImageS;
    QGeoCoordinate pt;        // a place chosen for the row
    QString methodS;          // the screen action the button runs; empty: the button does nothing
    qint64 keyboardType = 0;  // the platform's keyboard kind; 0 the default keyboard
    qint64 maxLimit = 0;      // UTF-16 units; 0 for no limit
    bool isExistRightBtn = false;
    QString rightBtnNormalImageS;
    QString rightBtnHighImageS;

    // Always present: a form asks whether a fair is chosen by the length of its mId.
    OVActivityListModel activityItem;
    std::optional<OVPayTypeModel> payTypeItem;
    std::optional<OVChannelTypeModel> channelTypeItem;
    std::optional<OVChannelDataModel> channelDataItem;
    std::optional<OVGiftActivityModel> giftItem;
    std::optional<HLCreateRecordConfigItem> valueItem;
    std::optional<OVCheckTicketBlackListModel> ck_blackItem;
    std::optional<OVCheckTicketCountModel> ck_countItem;

    static std::shared_ptr<OVCustomerInputModel> factoryCustomerInputModel(
        const QString &placeholderS, const QString &text, bool isExistActBtn, const QString &actNormalImageS,
        const QString &actHighImageS, const QString &methodS);
    static std::shared_ptr<OVCustomerInputModel> factoryCustomerInputModel(
        const QString &placeholderS, const QString &text, bool isExistActBtn, const QString &actNormalImageS,
        const QString &actHighImageS, const QString &methodS, bool isExistRightBtn,
        const QString &rightBtnNormalImageS, const QString &rightBtnHighImageS);
};
