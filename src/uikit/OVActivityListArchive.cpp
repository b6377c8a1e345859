#include "uikit/OVActivityListArchive.h"

#include "platform/foundation/KeyedArchive.h"
#include "uikit/OVLocalPathHelper.h"

std::optional<QList<OVActivityListModel>> OVActivityListArchive::activityList() {
    return platform::KeyedArchive::unarchiveObject<OVActivityListModel>(
        OVLocalPathHelper::ovPath_activityListPath());
}

bool OVActivityListArchive::saveActivityList(const QList<OVActivityListModel> &fairs) {
    return platform::KeyedArchive::archiveRootObject(fairs, OVLocalPathHelper::ovPath_activityListPath());
}

std::optional<QList<OVActivityListModel>> OVActivityListArchive::limitActivityList() {
    return platform::KeyedArchive::unarchiveObject<OVActivityListModel>(
        OVLocalPathHelper::ovPath_activityLimitListPath());
}

bool OVActivityListArchive::saveLimitActivityList(const QList<OVActivityListModel> &fairs) {
    return platform::KeyedArchive::archiveRootObject(fairs,
                                                     OVLocalPathHelper::ovPath_activityLimitListPath());
}
