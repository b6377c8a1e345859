#pragma once

#include <QtGlobal>

namespace orvotest {

// The most memory the process held at once since start(), above what it held at start(), read from the
// process's own counters: under AddressSanitizer the allocator's (its quarantine keeps freed blocks
// resident, so resident size would count them), elsewhere the kernel's peak resident size.
class HeapPeak {
public:
    HeapPeak();
    qint64 bytesAboveStart() const;

private:
    qint64 start_ = 0;
};

}  // namespace orvotest
