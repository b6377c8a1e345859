/*
 * Tracks the single current OVAlertView through a QPointer that clears itself when that alert is
 * destroyed, and forwards button taps to each alert's block. Each new alert dismisses the current
 * one, without animation, before replacing it.
 */
#include "uikit/OVAlertView.h"

#include "platform/foundation/SequenceChecker.h"

namespace {

QPointer<OVAlertView> &current() {
    static platform::SequenceChecker sequence;
    sequence.check();
    static QPointer<OVAlertView> alert;
    return alert;
}

}  // namespace

OVAlertView::OVAlertView(const QString &title, const QString &message, ClickedBlock block,
                         const QString &cancelButtonTitle, const QStringList &otherButtonTitles)
    : platform::AlertView(title, message, cancelButtonTitle, otherButtonTitles),
      clickedBlock(std::move(block)) {
    if (current()) current()->dismissWithClickedButtonIndex(0, false);
    current() = this;
}

OVAlertView *OVAlertView::currentAlertView() {
    return current();
}

void OVAlertView::buttonClicked(int index) {
    // isCancel is true only when the tapped index equals the cancel button's index; with no block
    // set, the tap is dropped.
    if (clickedBlock) clickedBlock(this, index == cancelButtonIndex(), index);
}
