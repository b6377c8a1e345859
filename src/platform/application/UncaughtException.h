#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// An exception that nothing caught: its type, its text and where it was when it was reported.
struct UncaughtException {
    QString name;
    QString reason;  // what() of a std::exception; empty for anything else
    QStringList callStackSymbols;

    // The exception being handled (inside a catch block or a terminate handler).
    static UncaughtException current();
};

using ExceptionHandler = void (*)(const UncaughtException &exception);

// Installs the handler that hears of an exception nobody caught: one escaping an event handler, or one
// that reaches std::terminate. The process ends after the handler returns.
void setUncaughtExceptionHandler(ExceptionHandler handler);
ExceptionHandler uncaughtExceptionHandler();

// Tells the handler of the exception being handled, then aborts (so the crash reporter sees the end).
[[noreturn]] void endWithUncaughtException();

}  // namespace platform
