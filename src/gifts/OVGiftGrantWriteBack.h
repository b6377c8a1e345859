#pragma once

#include "gifts/OVGiftItem.h"

// Writes the outcome of a confirmed hand-out into the gift the list shows: a hand-out makes it handed out
// at the current minute, a conversion makes it an IOU (its hand-out time stays), a failure leaves it as it
// was. The owner reloads the list afterwards.
void applyGiftGrantResult(OVGiftItem &gift, bool success, bool changedToIOU);
