#pragma once

#include "platform/ui/AlertView.h"

#include <QPointer>
#include <functional>

// The system alert with a click block. At most one is up: making one closes the current one (without
// running that one's block) and takes its place. The caller shows it. Main thread only.
class OVAlertView : public platform::AlertView {
    Q_OBJECT
public:
    using ClickedBlock = std::function<void(OVAlertView *alert, bool isCancel, qint64 buttonIndex)>;

    OVAlertView(const QString &title, const QString &message, ClickedBlock clickedBlock,
                const QString &cancelButtonTitle, const QStringList &otherButtonTitles);

    ClickedBlock clickedBlock;

    // The alert made last, while it lives.
    static OVAlertView *currentAlertView();

protected:
    void buttonClicked(int index) override;
};
