#pragma once

#include "platform/ui/AttributedString.h"

#include <optional>

// A text in the system font of `fontSize` and `normalColor`, the range (UTF-16 units, inside the
// text: the caller computes it) in `highColor`; none for an empty text.
std::optional<platform::AttributedString> attributedStringWithString(const QString &text, double fontSize,
                                                                     const QColor &normalColor,
                                                                     const QColor &highColor,
                                                                     qsizetype location, qsizetype length);
