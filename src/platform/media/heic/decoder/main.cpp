// The HEIC decoder process: the app starts it with its end of a socket as descriptor 3 and its own process
// id as the one argument, and it answers the app's requests until the app closes that socket or ends.
#include "platform/media/heic/HeicWire.h"
#include "platform/media/heic/decoder/DecoderService.h"
#include "platform/media/heic/decoder/LibheifDecoder.h"
#include "platform/media/heic/decoder/Sandbox.h"

#include <malloc.h>
#include <sys/prctl.h>
#include <unistd.h>
#include <algorithm>
#include <csignal>
#include <cstddef>
#include <cstdlib>
#include <new>

// Where the data limit holds the decoder's memory (not under AddressSanitizer, whose own allocator stands
// in), every form of operator new tells the decoder when the limit refused it memory: libheif catches the
// failure and reports it as an error of another name.
#if !defined(__SANITIZE_ADDRESS__) && !(defined(__has_feature) && __has_feature(address_sanitizer))
namespace {

void *held(std::size_t size, std::size_t alignment) {
    // aligned_alloc wants a size that is a multiple of the alignment.
    void *memory = alignment <= alignof(std::max_align_t)
                       ? std::malloc(std::max<std::size_t>(size, 1))
                       : std::aligned_alloc(alignment, (std::max<std::size_t>(size, 1) + alignment - 1) /
                                                           alignment * alignment);
    if (!memory) platform::media::LibheifDecoder::noteRefusedAllocation();
    return memory;
}

void *orThrow(void *memory) {
    if (!memory) throw std::bad_alloc();
    return memory;
}

constexpr std::size_t kPlain = alignof(std::max_align_t);

}  // namespace

void *operator new(std::size_t size) {
    return orThrow(held(size, kPlain));
}
void *operator new[](std::size_t size) {
    return orThrow(held(size, kPlain));
}
void *operator new(std::size_t size, const std::nothrow_t &) noexcept {
    return held(size, kPlain);
}
void *operator new[](std::size_t size, const std::nothrow_t &) noexcept {
    return held(size, kPlain);
}
void *operator new(std::size_t size, std::align_val_t alignment) {
    return orThrow(held(size, std::size_t(alignment)));
}
void *operator new[](std::size_t size, std::align_val_t alignment) {
    return orThrow(held(size, std::size_t(alignment)));
}
void *operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t &) noexcept {
    return held(size, std::size_t(alignment));
}
void *operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t &) noexcept {
    return held(size, std::size_t(alignment));
}
#endif

int main(int argc, char **argv) {
    // Ends with the app, also while a decode runs; an app that ended before this line is seen here.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (argc != 2 || ::getppid() != pid_t(std::atoll(argv[1]))) return 1;
    // A block of 128 KiB or more is a mapping of its own, given back whole when freed, so a kept decoder
    // holds little more than its libraries: glibc would otherwise raise that threshold to each large block
    // freed, and carve the next ones (a tile's planes) from the heaps of libheif's threads, which keep them
    // once freed (29 to 38 MB resident after a screen's decode of a large-tiled, 12-bit or 10-bit alpha
    // grid, against 16 to 21 MB; KeptDecoderMemory_test.cpp).
    ::mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    ::mallopt(M_TRIM_THRESHOLD, 128 * 1024);
    // Walled in before the first byte of a picture is read; a decoder that cannot be serves nothing.
    if (!platform::media::LibheifDecoder::setUpProcess() || !platform::media::heic::enterSandbox())
        ::_exit(1);
    // No exit handlers: nothing here is worth writing out, and the app has stopped listening.
    ::_exit(platform::media::heic::serveRequests(platform::media::heic::kDecoderSocket));
}
