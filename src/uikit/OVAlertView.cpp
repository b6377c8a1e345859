#include "uikit/OVAlertView.h"

#include "AppEntry/AppDelegate.h"

OVAlertView::OVAlertView(const QString &title, const QString &message, ClickedBlock block,
                         const QString &cancelButtonTitle, const QStringList &otherButtonTitles)
    : platform::AlertView(title, message, cancelButtonTitle, otherButtonTitles),
      clickedBlock(std::move(block)) {
    if (AppDelegate *delegate = orvoDelegate()) {
        if (delegate->currentAlertView) delegate->currentAlertView->dismissWithClickedButtonIndex(0, false);
        delegate->currentAlertView = this;
    }
}

void OVAlertView::buttonClicked(int index) {
    if (clickedBlock) clickedBlock(this, index == cancelButtonIndex(), index);
}
