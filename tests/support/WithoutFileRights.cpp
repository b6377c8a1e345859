#include "support/WithoutFileRights.h"

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace orvotest {

namespace {

constexpr int kFileRights[] = {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER};

// The system's own calls, not a library's: they change the calling thread alone. Sets the file rights of
// the effective set to those of `held`; the thread's rights before go into `before` when given.
void setFileRights(const std::uint32_t held[2], std::uint32_t before[2]) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
    if (::syscall(SYS_capget, &header, data) != 0) return;
    for (int word = 0; word < 2; ++word)
        if (before) before[word] = data[word].effective;
    for (const int right : kFileRights) {
        const std::uint32_t bit = 1u << (right % 32);
        data[right / 32].effective = (data[right / 32].effective & ~bit) | (held[right / 32] & bit);
    }
    ::syscall(SYS_capset, &header, data);
}

constexpr std::uint32_t kNone[2] = {0, 0};

}  // namespace

WithoutFileRights::WithoutFileRights() {
    setFileRights(kNone, held_);
}

WithoutFileRights::~WithoutFileRights() {
    setFileRights(held_, nullptr);
}

void dropFileRightsOfThisThread() {
    setFileRights(kNone, nullptr);
}

}  // namespace orvotest
