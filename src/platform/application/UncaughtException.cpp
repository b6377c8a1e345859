/*
 * Keeps one process-wide handler and routes uncaught exceptions to it. Setting the handler also
 * installs a terminate hook. Both that hook and a direct call describe the current exception to
 * the handler once, then abort; the description holds the demangled type, the what() text and the
 * call stack.
 */
#include "platform/application/UncaughtException.h"

#include <cxxabi.h>
#include <execinfo.h>
#include <atomic>
#include <cstdlib>
#include <exception>
#include <memory>
#include <typeinfo>

namespace platform {

namespace {

std::atomic<ExceptionHandler> installedHandler{nullptr};
// A handler that itself fails must not report again.
std::atomic_flag reporting = ATOMIC_FLAG_INIT;

QString demangled(const char *name) {
    int status = 0;
    const std::unique_ptr<char, decltype(&std::free)> readable(
        abi::__cxa_demangle(name, nullptr, nullptr, &status), &std::free);
    // A failed demangle falls back to the raw mangled name.
    return QString::fromUtf8(status == 0 && readable ? readable.get() : name);
}

QStringList callStack() {
    constexpr int kMaxFrames = 128;
    void *frames[kMaxFrames];
    const int count = backtrace(frames, kMaxFrames);
    const std::unique_ptr<char *, decltype(&std::free)> symbols(backtrace_symbols(frames, count), &std::free);
    QStringList lines;
    // If symbol lookup fails, the stack is empty.
    if (!symbols) return lines;
    for (int i = 0; i < count; ++i) lines.append(QString::fromUtf8(symbols.get()[i]));
    return lines;
}

[[noreturn]] void onTerminate() {
    // A terminate with no active exception skips the handler and aborts directly.
    if (std::current_exception()) endWithUncaughtException();
    std::abort();
}

}  // namespace

UncaughtException UncaughtException::current() {
    UncaughtException exception;
    const std::type_info *type = abi::__cxa_current_exception_type();
    exception.name = type ? demangled(type->name()) : QStringLiteral("unknown");
    try {
        // Rethrowing is the only way to reach what(); a non-std exception leaves the reason empty.
        if (const std::exception_ptr pending = std::current_exception()) std::rethrow_exception(pending);
    } catch (const std::exception &e) {
        exception.reason = QString::fromUtf8(e.what());
    } catch (...) {
    }
    exception.callStackSymbols = callStack();
    return exception;
}

void setUncaughtExceptionHandler(ExceptionHandler handler) {
    installedHandler.store(handler);
    std::set_terminate(onTerminate);
}

ExceptionHandler uncaughtExceptionHandler() {
    return installedHandler.load();
}

void endWithUncaughtException() {
    const ExceptionHandler handler = installedHandler.load();
    // With no handler installed, the process aborts without any report.
    if (handler && !reporting.test_and_set()) handler(UncaughtException::current());
    std::abort();
}

}  // namespace platform
