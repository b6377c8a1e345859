/*
 * Checks a given text against the dialling rule and, when it passes, hands a tel or telprompt
 * address to the URL opener. Every attempt is reported to the call recorder first, refused ones
 * included.
 */
#include "platform/system/PhoneCall.h"

#include "platform/system/PhoneCallRecorder.h"
#include "platform/system/URLOpener.h"

#include <QRegularExpression>

namespace platform::system {

namespace {

constexpr qsizetype kMaximumLength = 32;

}  // namespace

std::optional<QString> diallableNumber(const QString &number) {
    static const QRegularExpression shape(QStringLiteral("^\\+?[0-9]+$"));
    const QString trimmed = number.trimmed();
    // The length is counted after trimming, and an empty text fails the pattern: " +4420 " passes
    // as "+4420", while "+44 20" is refused.
    if (trimmed.size() > kMaximumLength || !shape.match(trimmed).hasMatch()) return std::nullopt;
    return trimmed;
}

bool dial(const QString &number, DialPrompt prompt) {
    const std::optional<QString> diallable = diallableNumber(number);
    PhoneCallRecorder::record(number, diallable);
    if (!diallable) return false;
    openURL((prompt == DialPrompt::Ask ? QStringLiteral("telprompt://") : QStringLiteral("tel://")) +
            *diallable);
    return true;
}

}  // namespace platform::system
