/*
 * Holds text plus a list of attribute runs kept in the order they were added; runs are never
 * merged or split, so lookups scan every run. attributesAt lets later runs win field by field,
 * while the paragraph settings take the first run that sets them. append shifts the other string's
 * runs by the current text length.
 */
#include "platform/ui/AttributedString.h"

#include <algorithm>

namespace platform {

AttributedString::AttributedString(const QString &text, const TextAttributes &attributes) : text_(text) {
    addAttributes(0, text.size(), attributes);
}

AttributedString AttributedString::withAttachment(const TextAttachment &attachment) {
    TextAttributes attributes;
    attributes.attachment = attachment;
    return AttributedString(QString(QChar::ObjectReplacementCharacter), attributes);
}

void AttributedString::addAttributes(qsizetype start, qsizetype length, const TextAttributes &attributes) {
    // Example on 10 units: start -3, length 5 gives 0 to 2; start 8, length 5 gives 8 to 10; a
    // negative length counts as 0 and adds nothing.
    const qsizetype from = std::clamp<qsizetype>(start, 0, text_.size());
    const qsizetype to = std::clamp<qsizetype>(start + std::max<qsizetype>(length, 0), from, text_.size());
    if (to > from) runs_.push_back({from, to - from, attributes});
}

void AttributedString::append(const AttributedString &other) {
    const qsizetype offset = text_.size();
    text_ += other.text_;
    for (Run run : other.runs_) {
        run.start += offset;
        runs_.push_back(run);
    }
}

TextAttributes AttributedString::attributesAt(qsizetype position) const {
    TextAttributes result;
    for (const Run &run : runs_) {
        if (position < run.start || position >= run.start + run.length) continue;
        // Fields merge one by one: a later run that sets only a colour keeps an earlier run's
        // font. A position no run covers gets every field unset.
        if (run.attributes.font) result.font = run.attributes.font;
        if (run.attributes.color) result.color = run.attributes.color;
        if (run.attributes.lineSpacing) result.lineSpacing = run.attributes.lineSpacing;
        if (run.attributes.alignment) result.alignment = run.attributes.alignment;
        if (run.attributes.attachment) result.attachment = run.attributes.attachment;
    }
    return result;
}

std::optional<double> AttributedString::lineSpacing() const {
    // Insertion order, not text position: after append, the receiver's own runs are checked before
    // the appended ones.
    for (const Run &run : runs_)
        if (run.attributes.lineSpacing) return run.attributes.lineSpacing;
    return std::nullopt;
}

std::optional<Qt::Alignment> AttributedString::alignment() const {
    for (const Run &run : runs_)
        if (run.attributes.alignment) return run.attributes.alignment;
    return std::nullopt;
}

}  // namespace platform
