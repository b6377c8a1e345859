/*
 * Updates the shown gift in place after a grant. A failure changes nothing; a conversion sets
 * status 2; a hand-out sets status 1 and takes getTime from the current clock, cut to whole
 * seconds.
 */
#include "gifts/OVGiftGrantWriteBack.h"

#include "platform/foundation/Scheduler.h"
#include "uikit/OVDateHelper.h"

#include <cmath>

void applyGiftGrantResult(OVGiftItem &gift, bool success, bool changedToIOU) {
    if (!success) return;
    if (changedToIOU) {
        gift.status = 2;
        return;
    }
    gift.status = 1;
    const auto wholeSeconds = qint64(std::floor(platform::Clock::now()));
    gift.getTime = OVDateHelper::helperForcalculateDateWithTimestamp(QJsonValue(wholeSeconds), 0);
}
