#pragma once

#include <fmt/format.h>
#include <spdlog/spdlog.h>
#include <QByteArray>
#include <QString>
#include <memory>

// QString arguments print as UTF-8.
template <>
struct fmt::formatter<QString> : fmt::formatter<fmt::string_view> {
    template <typename Context>
    auto format(const QString &text, Context &ctx) const {
        const QByteArray utf8 = text.toUtf8();
        return fmt::formatter<fmt::string_view>::format(
            fmt::string_view(utf8.constData(), size_t(utf8.size())), ctx);
    }
};

namespace platform::log {

// The one application logger: the system log and the console (stderr), error level.
std::shared_ptr<spdlog::logger> logger();

// At most this many characters of one outside text reach a log line.
inline constexpr qsizetype kMaxOutsideText = 256;

// Any text from outside (a server's message, a close reason, an address) made fit for one log line: control
// and format characters and line separators are escaped ("\n", "\u2028"), as is the backslash, so no text
// forges a line of its own or passes for an escape; beyond kMaxOutsideText characters only the count of the
// rest is kept. Every log line that carries outside text passes it through here.
QString safe(const QString &text);

// The format is a compile-time constant; texts from outside only ever travel as arguments.
template <typename... Args>
void error(fmt::format_string<Args...> format, Args &&...args) {
    logger()->error(format, std::forward<Args>(args)...);
}

}  // namespace platform::log
