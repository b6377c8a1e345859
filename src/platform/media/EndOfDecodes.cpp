/*
 * Closes the decode budget, then quits the shared HEIC decoder.
 */
#include "platform/media/EndOfDecodes.h"

#include "platform/media/DecodeBudget.h"
#include "platform/media/HeifDecoder.h"

namespace platform::media {

void endAllDecodes() {
    DecodeBudget::close();
    HeifDecoder::shared().quit();
}

}  // namespace platform::media
