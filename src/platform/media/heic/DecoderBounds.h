#pragma once

#include "platform/media/ImageDecoder.h"

#include <QtGlobal>
#include <algorithm>
#include <chrono>
#include <limits>

// What a HEIC decoder process may hold: the decoder makes its hard limits these before it reads its first
// request (decoder/Sandbox.h), and the app lowers its soft limits from outside for each picture
// (HeicProcess.h). A decoder taken over by a crafted file can raise none of them.
namespace platform::media::heic::bounds {

// A decode's memory is held by the data limit, which counts the private memory a process may write (its
// heap, its threads' stacks, every writable mapping of its own) and not address space it only reserves: the
// C library reserves 64 MB for each thread's heap and libheif decodes a grid's tiles on several threads, each
// with a thread of the HEVC decoder's own, so an address-space limit that left room for the pixels found none
// for the threads, and a decode hung on a thread that never started. Shared memory of its own does not count
// against it: the filter refuses that (decoder/Sandbox.cpp), and the only shared memory a decoder is handed
// is the app's, sized by the app and sealed against growing.
//
// AddressSanitizer maps its shadow as writable memory of terabytes before the first request: under it no
// memory limit can apply, and the memory of a decode is not held (its time still is): such a decoder says so
// when it is ready (HeicWire.h).
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kMemoryIsHeld = false;
#elif defined(__has_feature)
inline constexpr bool kMemoryIsHeld = !__has_feature(address_sanitizer);
#else
inline constexpr bool kMemoryIsHeld = true;
#endif

// The threads a decode runs: libheif's for a grid's tiles, each starting one of the HEVC decoder's, beside
// the main one. Set rather than left to the library, so that the room below holds whatever machine it runs
// on.
inline constexpr int kDecodingThreads = 4;
// Each thread's stack: the size the C library gives one by default, set rather than taken from the stack
// limit the app happens to have. Counted in full by the data limit, used or not.
inline constexpr qint64 kThreadStackBytes = 8LL * 1024 * 1024;
// The main thread's stack, which grows as it is used (the stack limit holds it, not the data limit).
inline constexpr qint64 kMainStackBytes = 8LL * 1024 * 1024;

// What a decode holds beside its share of the decode budget (heic::decodeShare: ImageDecoder's
// heifBytesPerPixel() for each pixel it decodes): the file's bytes, read into the decoder (up to the largest
// file read), and 128 MB for the rest: each decoding thread's stack and the HEVC decoder's threads' (counted
// in full), libheif's tables and the tiles in flight. Measured by bench/heic_room_bench.cpp, every kind
// through every size the app asks for, the rest was at most 93 MB: a 2100 x 2100 grid of 1024-pixel tiles
// that hang past it, 10 bits with alpha, whose tiles are decoded whole; among the grids that fill their tiles
// 84 MB, 1024-pixel tiles at 12 bits 4:4:4 with alpha on a new decoder (342 MB beyond what it held at 16
// megapixels, its share 256 MB, its file 1.5 MB; 1,110 MB at the cap, its share 1,024 MB); kept decoders
// needed no more than new ones.
inline constexpr qint64 kRoomBesideTheShare = ImageDecoder::kMaxFileBytes + 128LL * 1024 * 1024;
// The largest share: a picture at the cap, deeper than 8 bits with alpha.
inline constexpr qint64 kLargestShare = ImageDecoder::kMaxPixels * ImageDecoder::heifBytesPerPixel(16, true);
// What a kept decoder's heaps keep of its pictures to serve the next ones: the C library hands a thread
// heap's freed memory back to the system but keeps it counted, up to 64 MB a heap.
inline constexpr qint64 kRoomToGrow = 256LL * 1024 * 1024;
// The decoder's data beyond what it holds once started: its largest decode, when it has grown.
inline constexpr qint64 kDataBeyondItsStart = kLargestShare + kRoomBesideTheShare + kRoomToGrow;

// The soft data limit a decoder runs one picture under: what it holds when asked, its share of the decode
// budget, and the room beside that (HeicProcess.cpp sets it from outside for each picture). A new decoder
// gets the same room beyond what it holds as a kept one, which the measure above was taken on: a kept one's
// heaps may also serve it from what they kept.
constexpr qint64 dataLimit(qint64 held, qint64 share) {
    return held + share + kRoomBesideTheShare;
}

// A backstop behind the app's own time limit for one picture, which ends a decoder that hangs as well as
// one that spins: the base, to which a large picture adds what it needs (processorNeed).
inline constexpr qint64 kProcessorSecondsPerPicture = 30;
// Processor time a decode needs beyond the base, from what the app reads of the picture before any decoder
// sees it: its share (decodeShare, its pixels at what its depth and alpha take) and its tiles
// (declaredTiles). Measured by bench/heic_room_bench.cpp (time): each kind at the cap and the panoramas,
// whole and for a cell, on a new decoder in the optimized build, three runs and earlier ones under a load of
// 10 to 27. A decode took at most 52 ms a MB of its share (8 bits with alpha at the cap: 26.4 s for 512 MB;
// 10 bits with alpha 49.4 s for 1,024 MB; 8 bits 4:2:0 15.2 s for 384 MB; a 12-megapixel photo 2.3 s for
// 70 MB) and beside that a cost a tile that grows with the tiles: 0.6 ms a tile at 4,096 (128-pixel tiles at
// the cap, 22.5 s), 3.4 ms at 16,384 (64-pixel tiles, 76 s), the finest grid measured, which a finer one is
// taken for: no phone writes one. A picture is given twice that: the same decode took up to 1.5 times as
// long on a busy machine as on a quiet one (10 bits with alpha at the cap: 34 s quiet, 49.4 s busy).
inline constexpr qint64 kProcessorMicrosecondsPerShareMB = 52'000;
inline constexpr qint64 kProcessorMicrosecondsPerTile = 3'500;
inline constexpr qint64 kMostTilesMeasured = 16'384;
inline constexpr qint64 kProcessorMargin = 2;
constexpr std::chrono::seconds processorNeed(qint64 share, qint64 tiles) {
    const qint64 microseconds = share / (1024 * 1024) * kProcessorMicrosecondsPerShareMB +
                                std::min(tiles, kMostTilesMeasured) * kProcessorMicrosecondsPerTile;
    return std::chrono::seconds(kProcessorMargin * microseconds / 1'000'000);
}
// The kernel's soft processor limit for one picture, beyond what the decoder spent before it.
constexpr std::chrono::seconds processorBackstop(qint64 share, qint64 tiles) {
    return std::chrono::seconds(kProcessorSecondsPerPicture) + processorNeed(share, tiles);
}
// The processor time of a decoder's whole life; the app lets one go before a picture could run into it.
// The longest picture's backstop (251 s: 1,024 MB of share and the finest grid) fits in it twice.
inline constexpr qint64 kProcessorSecondsOfLife = 600;
// Whether a decoder that has spent `spent` has a picture's `backstop` left of its life: the picture's soft
// limit, what it spent rounded up to seconds and the backstop, is then within its life's hard one.
constexpr bool hasLifeFor(std::chrono::milliseconds spent, std::chrono::seconds backstop) {
    return spent < std::chrono::seconds(kProcessorSecondsOfLife) - backstop;
}
// What a kept decoder may be seen to spend while it is stopped to wait for work: the kernel counts processor
// time in ticks of 10 ms, and the decoder still runs the few microseconds from its answer to its next read
// as the app stops it, which may end in the next tick.
inline constexpr std::chrono::milliseconds kProcessorTimeOfAStop{10};
// Whether a kept decoder that was seen to spend `spent` while it was stopped ran on past its stop.
constexpr bool ranWhileStopped(std::chrono::milliseconds spent) {
    return spent > kProcessorTimeOfAStop;
}
// How long a kept decoder's stop may take to land, after which it is let go (a new one costs 120 to 200 ms
// of processor time, no picture): a stop lands when the kernel next runs the decoder, and not before a long
// call of its own ends (a populated gigabyte ran 0.7 to 1.8 s). Measured on a process stopped as it answers,
// 2,000 stops a run, pinned to two cores, alone and with two busy loops on each: 13 to 16 us at the median,
// 5 ms at most; twenty times that.
inline constexpr std::chrono::milliseconds kStopLands{100};

// libheif's size limit for one decode, from what the boxes of the picture decoded lay out
// (heic::declaredExtent): its longest side, and the pixels of its derived pictures (a grid's canvas and its
// tiles as pasted into it, the colour's and the alpha's). This libheif refuses with the limit ("Security
// limit exceeded") a derived picture whose canvas, as its own box gives it, reaches the limit on a side; a
// coded picture whose coded side (padded to whole coding blocks, as the 300 x 200 picture its encoder codes
// at 304 x 208) passes it; and a decode whose derived pictures count more pixels than twice the limit's
// square, each its canvas and every tile whole, past the canvas too. Measured on grids whose last tiles hang
// past the picture, colour and alpha, 8 and 10 bits: the smallest limit that decoded each was the larger of
// its longest side and the square root of half those pixels (2100 x 2100 in 3 x 3 tiles of 1024: 2632, as
// (2100^2 + 3072^2) / 2 = 2631.2^2; the same with alpha 3722; 4032 x 3024 with alpha in 500-pixel tiles:
// 5287; 2049 x 1100 in 3 x 2 tiles of 1024: 2068; at the cap, 11 x 11 tiles of 768 and 17 x 17 of 500: 8321
// and 8348, each decoded in the optimized build at that limit and refused one below), and a coded picture
// needed its coded sides. (Below about 8 megapixels of derived pictures this libheif counts none: small grids
// decoded at their longest side.)
inline constexpr qint64 kLargestCodingBlock = 64;
// The least number whose square is `value` or more, up to 2^31.
constexpr qint64 ceilingSquareRoot(qint64 value) {
    qint64 low = 0, high = qint64(1) << 31;
    while (low < high) {
        const qint64 middle = (low + high) / 2;
        if (middle * middle >= value)
            high = middle;
        else
            low = middle + 1;
    }
    return low;
}
constexpr int libheifSizeLimit(qint64 longestSide, qint64 derivedPixels) {
    const qint64 bySide = longestSide + kLargestCodingBlock + 1;
    const qint64 byPixels = ceilingSquareRoot((derivedPixels + 1) / 2);
    return int(std::min<qint64>(std::max(bySide, byPixels), std::numeric_limits<int>::max()));
}

// Its socket, the picture's bytes, the memory of its pixels and the standard three, with room to spare.
inline constexpr qint64 kOpenFiles = 16;
// What it writes: nothing but its pixels, into the app's memory, which the app sized.
inline constexpr qint64 kFileBytes = ImageDecoder::kMaxPixels * 4 + 4 * 65536;
// The threads a decoder runs at most: its decoding threads, each with one of the HEVC decoder's, and the main
// one, 9; and as a decoding thread and its HEVC decoder's give way to the next tile's, a thread that ended is
// counted until the kernel has released it, so each may be counted beside the one that follows it. Read from
// /proc every half millisecond over every kind of picture phones write (grids of tiles, 10-bit, alpha, a
// panorama, 48 megapixels) on a new and a kept decoder, 9 were seen on a quiet machine and 10 on a busy one
// (the panorama, at a load of 13 to 17), which a bound of 9 refused: the bound leaves each of the 8 room for
// its follower. The app ends one that runs more, while it waits for its answer, as the answer comes and
// before it asks it again (HeicProcess.h); where the system offers a pids control group, the kernel refuses
// it more (ThreadGroup.h).
inline constexpr int kThreadsOfADecode = 2 * (2 * kDecodingThreads) + 1;
// Processes of the user, which its threads count among. A decoder's limit is the app's less this many, which
// no decoder can take from the app: the kernel holds every process of the user (but root's) to the limit of
// the one that starts it, so the app starts its own threads and processes whatever its decoders do.
inline constexpr qint64 kProcessesKeptForTheApp = 64;
// A decoder's limit where the user has none.
inline constexpr qint64 kProcessesWhereUnlimited = 65536;

}  // namespace platform::media::heic::bounds
