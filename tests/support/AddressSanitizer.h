// ORVO_ASAN is 1 in a build under AddressSanitizer, from gcc or clang (each says so its own way).
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define ORVO_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORVO_ASAN 1
#endif
#endif
