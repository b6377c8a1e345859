#pragma once

#include "customers/OVActivityListModel.h"

#include <QList>
#include <optional>

// The last fair lists fetched, kept per signed-in account so a screen can offer or preselect a fair at
// once. A missing file, or one that cannot be read back, is no list: the screen asks the server.
class OVActivityListArchive {
public:
    // The full fair list, kept by the new-customer form ("ActivityList").
    static std::optional<QList<OVActivityListModel>> activityList();
    static bool saveActivityList(const QList<OVActivityListModel> &fairs);

    // The limited fair list, kept by my homeowners and the balance-to-cash records ("LimitActivityList").
    static std::optional<QList<OVActivityListModel>> limitActivityList();
    static bool saveLimitActivityList(const QList<OVActivityListModel> &fairs);
};
