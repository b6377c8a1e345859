#pragma once

#include "platform/ui/AttributedString.h"

#include <QPointF>
#include <QSizeF>
#include <memory>

class QPainter;
class QTextLayout;
class QTextLine;

namespace platform {

// Lines of an attributed text broken to a width (words, or anywhere for Chinese), at most
// maxLines of them (0: no limit); the last line of a cut text ends in "…".
class TextLayout {
public:
    TextLayout(const AttributedString &text, const QFont &font, const QColor &color, double width,
               int maxLines);
    ~TextLayout();
    TextLayout(const TextLayout &) = delete;
    TextLayout &operator=(const TextLayout &) = delete;

    // The space the lines take: the widest line and the sum of line heights and spacings.
    QSizeF size() const { return size_; }
    // Draws the lines inside a box of `width`, aligned as the text asks, from the top-left origin.
    void draw(QPainter &painter, const QPointF &origin, double width, Qt::Alignment fallback) const;

private:
    void drawAttachments(QPainter &painter, const QTextLine &line, const QPointF &origin) const;

    std::unique_ptr<QTextLayout> layout_;
    AttributedString text_;
    std::vector<AttributedString::Run> attachments_;
    QFont font_;
    QColor color_;
    int lineCount_ = 0;
    bool truncated_ = false;
    double spacing_ = 0;
    QSizeF size_;
};

}  // namespace platform
