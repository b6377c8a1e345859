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

// The format is a compile-time constant; texts from outside only ever travel as arguments.
template <typename... Args>
void error(fmt::format_string<Args...> format, Args &&...args) {
    logger()->error(format, std::forward<Args>(args)...);
}

}  // namespace platform::log
