#pragma once

#include "platform/media/heic/HeicWire.h"
#include "platform/media/heic/decoder/LibheifDecoder.h"

namespace platform::media::heic {

using DecodeFunction = LibheifDecoder::Decoded (*)(const QByteArray &data, QSize fill, int maxSide);

// The answer to one request (HeicWire.h) for the picture's bytes in `bytes`, a decode's pixels written into
// the app's memory `pixels`. `decode` is libheif's; test programs put in one that misbehaves.
Answer answerTo(const Request &request, int bytes, int pixels, DecodeFunction decode);

// Tells the app that the decoder waits for its requests (kReady).
bool sayReady(int socket);

// The next request on `socket` with the descriptors it carries: the bytes, and the pixels' memory with a
// decode.
using Handed = Fd[kMostDescriptors];
enum class Received { Request, Closed, OutOfForm };
Received receiveRequest(int socket, Request &request, Handed &handed);

// Says it is ready, then answers the app's requests on `socket` one at a time until the app closes its end;
// the process's exit code. Each runs within the limits the app set for it from outside (its share of the
// decode budget as its memory, and its time), so a decode that runs away ends here, not in the app.
int serveRequests(int socket, DecodeFunction decode = &LibheifDecoder::decode);

}  // namespace platform::media::heic
