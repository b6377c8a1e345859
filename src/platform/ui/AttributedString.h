#pragma once

#include "platform/ui/Image.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <optional>
#include <vector>

namespace platform {

// A picture that stands in a line of text in place of one character.
struct TextAttachment {
    Image image;
    QSizeF size;
    // Where the picture's bottom sits above the baseline; negative is below.
    double baselineOffset = 0;
};

// What a run of text looks like; unset members fall back to the label's own font and colour.
// Line spacing and alignment are paragraph settings: the first run that sets them decides.
struct TextAttributes {
    std::optional<QFont> font{};
    std::optional<QColor> color{};
    std::optional<double> lineSpacing{};
    std::optional<Qt::Alignment> alignment{};
    std::optional<TextAttachment> attachment{};
};

// Text with attributes over ranges of UTF-16 units; later ranges override earlier ones.
class AttributedString {
public:
    struct Run {
        qsizetype start = 0;
        qsizetype length = 0;
        TextAttributes attributes;
    };

    AttributedString() = default;
    explicit AttributedString(const QString &text, const TextAttributes &attributes = {});
    // One object-replacement character that shows the picture.
    static AttributedString withAttachment(const TextAttachment &attachment);

    const QString &string() const { return text_; }
    qsizetype length() const { return text_.size(); }
    bool isEmpty() const { return text_.isEmpty(); }
    const std::vector<Run> &runs() const { return runs_; }

    // Out-of-range parts of a range are cut off.
    void addAttributes(qsizetype start, qsizetype length, const TextAttributes &attributes);
    void append(const AttributedString &other);
    // The attributes that hold at one position, earlier runs overridden by later ones.
    TextAttributes attributesAt(qsizetype position) const;
    std::optional<double> lineSpacing() const;
    std::optional<Qt::Alignment> alignment() const;

private:
    QString text_;
    std::vector<Run> runs_;
};

}  // namespace platform
