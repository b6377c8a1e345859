/*
 * Builds the application's single logger and makes outside text fit for one log line. logger()
 * creates the logger once, on first use, writing to both the system log and stderr, and flushes on
 * each error. safe() keeps at most kMaxOutsideText UTF-16 units and escapes every character that
 * could break a line or fake an escape. It then appends a count of the units it left out.
 */
#include "platform/foundation/Logger.h"

#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/sinks/syslog_sink.h>
#include <syslog.h>
#include <algorithm>

namespace platform::log {

std::shared_ptr<spdlog::logger> logger() {
    // The function-local static is built once, thread-safely, on the first call and shared from
    // then on.
    static const std::shared_ptr<spdlog::logger> instance = [] {
        auto system = std::make_shared<spdlog::sinks::syslog_sink_mt>("orvo", LOG_PID, LOG_USER, false);
        auto console = std::make_shared<spdlog::sinks::stderr_sink_mt>();
        auto made = std::make_shared<spdlog::logger>("orvo", spdlog::sinks_init_list{system, console});
        // Only errors and above pass, and each one is flushed as it is logged.
        made->set_level(spdlog::level::err);
        made->flush_on(spdlog::level::err);
        return made;
    }();
    return instance;
}

QString safe(const QString &text) {
    qsizetype kept = std::min(text.size(), kMaxOutsideText);
    // A cut between the halves of a pair would leave half a character.
    if (kept < text.size() && kept > 0 && text.at(kept - 1).isHighSurrogate()) --kept;
    QString line;
    line.reserve(kept + 32);
    for (qsizetype i = 0; i < kept; ++i) {
        const QChar c = text.at(i);
        // A pair is one character: those past U+FFFF (tag characters, musical format marks) hide as well.
        const bool pair = c.isHighSurrogate() && i + 1 < kept && text.at(i + 1).isLowSurrogate();
        // The category comes from the full code point, so characters beyond U+FFFF are classed
        // correctly.
        const char32_t point = pair ? QChar::surrogateToUcs4(c, text.at(i + 1)) : c.unicode();
        const QChar::Category category = QChar::category(point);
        // The backslash is doubled, so the text "\n" prints as "\\n" and cannot be mistaken for an
        // escape made here.
        if (c == u'\\') {
            line += QStringLiteral("\\\\");
        } else if (c == u'\n') {
            line += QStringLiteral("\\n");
        } else if (c == u'\r') {
            line += QStringLiteral("\\r");
        } else if (c == u'\t') {
            line += QStringLiteral("\\t");
        } else if (category == QChar::Other_Surrogate || category == QChar::Other_Control ||
                   category == QChar::Other_Format || category == QChar::Separator_Line ||
                   category == QChar::Separator_Paragraph) {
            line += pair ? QStringLiteral("\\U%1").arg(uint(point), 8, 16, QChar(u'0'))
                         : QStringLiteral("\\u%1").arg(uint(point), 4, 16, QChar(u'0'));
        } else {
            // A pair is copied as a whole; the ++i below skips its second half.
            line += QStringView(text).mid(i, pair ? 2 : 1);
        }
        if (pair) ++i;
    }
    // A text of 300 units keeps 256 and ends in "... (44 more characters)".
    if (kept < text.size()) line += QStringLiteral("... (%1 more characters)").arg(text.size() - kept);
    return line;
}

}  // namespace platform::log
