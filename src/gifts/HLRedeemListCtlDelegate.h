#pragma once

#include <QString>
#include <QVariantMap>
#include <QtGlobal>

namespace platform {
class NavigationController;
}

// How a redemption list reaches its screen.
class HLRedeemListCtlDelegate {
public:
    virtual ~HLRedeemListCtlDelegate() = default;

    // The comma-separated ids of the fairs open for redemption, sent as "fair_id".
    virtual QString currentFireIds() = 0;
    // The server refused the staff member's rights: the screen leaves.
    virtual void shouldPopWithAccessDisable() = 0;
    // A commit succeeded: type 1 with "num" and "order_num" asks about the announcement, type 0 with
    // nothing shows the done alert of the tab.
    virtual void shouldDisplaySuccessAlertCtl(quint64 alertType, const QVariantMap &backParamer) = 0;
    // Where the list presents its group pop-up.
    virtual platform::NavigationController *fetchCurrentNavCtl() = 0;
    // The camera rests while the pop-up is up.
    virtual void shouldStopScanner() = 0;
    virtual void shouldStartScanner() = 0;
    // The screen is busy (a code's look-up, whose answer belongs in the list, or a commit is out): the
    // commit waits for it.
    virtual bool shouldHoldCommit() { return false; }
};
