#pragma once

#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseReq.h"
#include "customers/OVActivityListModel.h"

#include <QList>
#include <optional>

// The last fair lists fetched, kept per signed-in account so a screen can offer or preselect a fair at
// once. A missing file, or one that cannot be read back, is no list: the screen asks the server.
class OVActivityListArchive {
public:
    using Heard = OVBaseReq::ListFinish<OVActivityListModel>;

    // The full fair list, kept by the new-customer form ("ActivityList").
    static std::optional<QList<OVActivityListModel>> activityList();
    static bool saveActivityList(const QList<OVActivityListModel> &fairs);

    // The limited fair list, kept by my homeowners and the balance-to-cash records ("LimitActivityList").
    static std::optional<QList<OVActivityListModel>> limitActivityList();
    static bool saveLimitActivityList(const QList<OVActivityListModel> &fairs);

    // Fetch a list again and keep what the server gives. The call belongs to the archive, never to the
    // screen that asks: a screen left before the answer still leaves the list refreshed for the next one.
    // `heard` gets the outcome once the list is kept; bind it to the screen's life.
    static void refreshActivityList(Heard heard);
    static void refreshLimitActivityList(Heard heard);
};
