/*
 * Measures peak memory growth from construction. Under AddressSanitizer it uses allocator hooks
 * that track live and peak bytes; elsewhere it reads the kernel's VmRSS and VmHWM after resetting
 * the high-water mark. bytesAboveStart() subtracts the starting figure from the peak since then
 * and never goes below zero.
 */
#include "HeapPeak.h"

#include "AddressSanitizer.h"

#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <atomic>
#include <cstddef>

#ifdef ORVO_ASAN
#define ORVO_HEAP_HOOKS 1
extern "C" {
int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void *, size_t),
                                              void (*free_hook)(const volatile void *));
size_t __sanitizer_get_allocated_size(const volatile void *p);
}
#endif

namespace orvotest {

namespace {

#ifdef ORVO_HEAP_HOOKS

std::atomic<qint64> liveBytes{0};
std::atomic<qint64> peakBytes{0};

void onMalloc(const volatile void *, size_t size) {
    // fetch_add returns the old value, so size is added again to get the new live total.
    const qint64 live = liveBytes.fetch_add(qint64(size), std::memory_order_relaxed) + qint64(size);
    qint64 peak = peakBytes.load(std::memory_order_relaxed);
    // Raises the peak only while the new total exceeds it. A failed exchange reloads peak and
    // retries, so a concurrent allocation can never lower it.
    while (live > peak && !peakBytes.compare_exchange_weak(peak, live, std::memory_order_relaxed)) {
    }
}

void onFree(const volatile void *pointer) {
    if (pointer)
        liveBytes.fetch_sub(qint64(__sanitizer_get_allocated_size(pointer)), std::memory_order_relaxed);
}

qint64 startMeasuring() {
    // The hooks are installed once per process, on the first measurement.
    static const bool installed = __sanitizer_install_malloc_and_free_hooks(onMalloc, onFree) != 0;
    Q_UNUSED(installed);
    const qint64 live = liveBytes.load();
    // The peak restarts at what is live now, so each HeapPeak measures from its own start.
    peakBytes.store(live);
    return live;
}

qint64 peakSinceStart() {
    return peakBytes.load();
}

#else

qint64 statusKilobytes(const char *field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    const QRegularExpression line(QStringLiteral("^%1:\\s+(\\d+) kB$").arg(QLatin1String(field)),
                                  QRegularExpression::MultilineOption);
    // The fields are in kB, hence the multiplication; a missing field or an unreadable file gives
    // 0.
    return line.match(QString::fromLatin1(status.readAll())).captured(1).toLongLong() * 1024;
}

qint64 startMeasuring() {
    // "5" resets the peak resident size to the present one.
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly)) clear.write("5");
    return statusKilobytes("VmRSS");
}

qint64 peakSinceStart() {
    return statusKilobytes("VmHWM");
}

#endif

}  // namespace

HeapPeak::HeapPeak() : start_(startMeasuring()) {}

qint64 HeapPeak::bytesAboveStart() const {
    // Clamped so the result is never negative.
    return std::max<qint64>(0, peakSinceStart() - start_);
}

}  // namespace orvotest
