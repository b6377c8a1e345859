/*
 * Reads and writes the two fair lists through the keyed archive, each at its own local path.
 * Either list is refreshed through one shared helper that asks the server and, on success, saves
 * the answer before passing it on.
 */
#include "uikit/OVActivityListArchive.h"

#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseReq+Customer.h"
#include "platform/foundation/KeyedArchive.h"
#include "uikit/OVLocalPathHelper.h"

namespace {

// `limited` picks which list the server sends and `save` picks the file that keeps it, so both
// refresh calls share one path.
void refresh(bool limited, bool (*save)(const QList<OVActivityListModel> &),
             OVActivityListArchive::Heard heard) {
    // Not handed to any screen's request owner: only the sign-in's end cancels it.
    OVBaseReq::cutomerReqForActivity(
        limited, [save, heard = std::move(heard)](bool success, const QList<OVActivityListModel> &fairs,
                                                  const QString &message) {
            // Saved before `heard` runs, so a listener that reads the archive then finds the new
            // list. A failed fetch leaves the kept file as it was.
            if (success) save(fairs);
            // An empty `heard` is allowed; the list is still kept.
            if (heard) heard(success, fairs, message);
        });
}

}  // namespace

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

void OVActivityListArchive::refreshActivityList(Heard heard) {
    refresh(false, &OVActivityListArchive::saveActivityList, std::move(heard));
}

void OVActivityListArchive::refreshLimitActivityList(Heard heard) {
    refresh(true, &OVActivityListArchive::saveLimitActivityList, std::move(heard));
}
