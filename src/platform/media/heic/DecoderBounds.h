#pragma once

#include "platform/media/ImageDecoder.h"

#include <QtGlobal>

// What a HEIC decoder process may hold: the decoder makes its hard limits these before it reads its first
// request (decoder/Sandbox.h), and the app lowers its soft limits from outside for each picture
// (HeicProcess.h). A decoder taken over by a crafted file can raise none of them.
namespace platform::media::heic::bounds {

// AddressSanitizer reserves terabytes of address space for its shadow before the first request: under it
// no address-space limit can apply, and the memory of a decode is not held (its time still is).
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kAddressSpaceIsHeld = false;
#elif defined(__has_feature)
inline constexpr bool kAddressSpaceIsHeld = !__has_feature(address_sanitizer);
#else
inline constexpr bool kAddressSpaceIsHeld = true;
#endif

// What a decode holds beside its share of the decode budget: the file's bytes, libheif's tables and the
// decoder's own buffers (96 MB), and room to make a heap for one more of its threads: glibc reserves 128 MB of
// address space for that, and a thread that finds no room takes every block as a mapping of its own, which
// made a grid cell a fifth slower.
inline constexpr qint64 kRoomBesideTheShare = (96LL + 128) * 1024 * 1024;
// The largest share: a picture at the cap.
inline constexpr qint64 kLargestShare = ImageDecoder::kMaxPixels * ImageDecoder::kHeifBytesPerPixel;
// What a kept decoder's own buffers and its threads' heaps grow to over its pictures: a 12-megapixel picture
// leaves it 100 to 140 MB above its start.
inline constexpr qint64 kRoomToGrow = 256LL * 1024 * 1024;
// The decoder's address space beyond what it holds once started: its largest decode, when it has grown.
inline constexpr qint64 kAddressSpaceBeyondItsStart = kLargestShare + kRoomBesideTheShare + kRoomToGrow;

// A backstop behind the app's own time limit for one picture, which ends a decoder that hangs as well as
// one that spins.
inline constexpr qint64 kProcessorSecondsPerPicture = 30;
// The processor time of a decoder's whole life; the app lets one go before a picture could run into it.
inline constexpr qint64 kProcessorSecondsOfLife = 600;

// Its socket, the picture's bytes, the memory of its pixels and the standard three, with room to spare.
inline constexpr qint64 kOpenFiles = 16;
// What it writes: the largest bitmap it hands back, four bytes a pixel and each row rounded up to four.
inline constexpr qint64 kFileBytes = ImageDecoder::kMaxPixels * 4 + 4 * 65536;
// Processes of the user: its threads count among them. Where the user has no limit, this many.
inline constexpr qint64 kProcessesWhereUnlimited = 65536;

}  // namespace platform::media::heic::bounds
