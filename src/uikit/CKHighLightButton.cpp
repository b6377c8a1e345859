/*
 * Paints the highlight colour while pressed and clears it shortly after release.
 */
#include "uikit/CKHighLightButton.h"

#include "platform/foundation/Scheduler.h"

void CKHighLightButton::setHighlighted(bool highlighted) {
    platform::Button::setHighlighted(highlighted);
    if (highlighted) {
        setBackgroundColor(highlightedColor);
        return;
    }
    // Clearing the colour is delayed by releaseDelay, so a quick tap still shows the highlight.
    platform::dispatch::after(releaseDelay, this, [this] { setBackgroundColor(QColor()); });
}
