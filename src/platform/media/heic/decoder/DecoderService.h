#pragma once

#include "platform/media/heic/decoder/LibheifDecoder.h"

namespace platform::media::heic {

using DecodeFunction = LibheifDecoder::Decoded (*)(const QByteArray &data, QSize fill, int maxSide,
                                                   const LibheifDecoder::BeforePixels &beforePixels);

// Answers the app's requests on `socket` one at a time (HeicWire.h) until the app closes its end; the
// process's exit code. Each decode runs within its share of the app's decode budget as its memory limit
// and within a processor-time limit, so a decode that runs away ends here, not in the app. `decode` is
// libheif's; test programs put in one that misbehaves.
int serveRequests(int socket, DecodeFunction decode = &LibheifDecoder::decode);

}  // namespace platform::media::heic
