/*
 * Lays an attributed text out once, in the constructor, into lines broken at word boundaries or
 * anywhere, and keeps the result for drawing. Each run's font and colour become a format range. An
 * attachment becomes non-breaking spaces, widened by letter spacing to the picture's width, and
 * drawAttachments() paints the pictures over them. When maxLines cuts the text, draw() does not
 * paint the last laid-out line: it paints the remaining text on one line, elided to the box width.
 */
#include "platform/ui/TextLayout.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <cmath>

namespace platform {

TextLayout::TextLayout(const AttributedString &text, const QFont &font, const QColor &color, double width,
                       int maxLines)
    : text_(text), font_(font), color_(color) {
    QString content = text.string();
    // QTextLayout breaks a line at a line separator. The swap keeps the character count, so run
    // offsets still index the same characters.
    content.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QList<QTextLayout::FormatRange> formats;
    for (const auto &run : text.runs()) {
        QTextCharFormat format;
        if (run.attributes.font) format.setFont(*run.attributes.font);
        if (run.attributes.color) format.setForeground(*run.attributes.color);
        if (const auto &attachment = run.attributes.attachment) {
            // A blank that keeps the picture's width in the line; draw() paints the picture over it.
            const QFont blankFont = run.attributes.font.value_or(font);
            // Non-breaking spaces keep the attachment's character positions and give the line
            // breaker no break opportunity inside the picture.
            for (qsizetype i = run.start; i < run.start + run.length; ++i) content[i] = QChar::Nbsp;
            format.setFont(blankFont);
            format.setFontLetterSpacingType(QFont::AbsoluteSpacing);
            // Absolute letter spacing is added to each character's advance, so the blank advances
            // exactly the picture's width. For example, a 20-wide picture with a 4-wide blank gets
            // spacing 16.
            format.setFontLetterSpacing(attachment->size.width() -
                                        QFontMetricsF(blankFont).horizontalAdvance(QChar::Nbsp));
            attachments_.push_back(run);
        }
        formats.append({int(run.start), int(run.length), format});
    }
    layout_ = std::make_unique<QTextLayout>(content, font);
    layout_->setFormats(formats);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout_->setTextOption(option);
    spacing_ = text.lineSpacing().value_or(0);

    double y = 0;
    double widest = 0;
    layout_->beginLayout();
    for (;;) {
        QTextLine line = layout_->createLine();
        if (!line.isValid()) break;
        // At least one unit wide, so a zero or negative width still lays text out, one cluster per
        // line.
        line.setLineWidth(std::max(1.0, width));
        if (lineCount_ > 0) y += spacing_;
        line.setPosition(QPointF(0, y));
        y += line.height();
        widest = std::max(widest, line.naturalTextWidth());
        ++lineCount_;
        // The text counts as cut only when characters remain after this line. The width becomes
        // the full box, because draw() elides across the whole width.
        if (maxLines > 0 && lineCount_ == maxLines && line.textStart() + line.textLength() < content.size()) {
            truncated_ = true;
            widest = std::max(1.0, width);
            break;
        }
    }
    layout_->endLayout();
    // The width is the widest line, capped at the box and rounded up. A widest line of 80.3 in a
    // 100 box gives 81.
    size_ = QSizeF(std::ceil(std::min(widest, std::max(1.0, width))), std::ceil(y));
}

TextLayout::~TextLayout() = default;

void TextLayout::draw(QPainter &painter, const QPointF &origin, double width, Qt::Alignment fallback) const {
    const Qt::Alignment alignment = text_.alignment().value_or(fallback);
    painter.save();
    painter.setPen(color_);
    for (int i = 0; i < lineCount_; ++i) {
        const QTextLine line = layout_->lineAt(i);
        const bool last = i == lineCount_ - 1;
        double x = 0;
        // A cut last line counts as filling the box, so centring or right alignment gives it x =
        // 0.
        const double natural = (last && truncated_) ? width : line.naturalTextWidth();
        if (alignment & Qt::AlignHCenter)
            x = (width - natural) / 2;
        else if (alignment & Qt::AlignRight)
            x = width - natural;
        if (last && truncated_) {
            // The rest of the text on one line, cut with an ellipsis in the font of its first character.
            const TextAttributes attributes = text_.attributesAt(line.textStart());
            const QFont font = attributes.font.value_or(font_);
            const QString rest =
                layout_->text().mid(line.textStart()).replace(QChar::LineSeparator, QLatin1Char(' '));
            painter.setFont(font);
            painter.setPen(attributes.color.value_or(color_));
            const QFontMetricsF metrics(font);
            painter.drawText(QPointF(origin.x() + x, origin.y() + line.y() + line.ascent()),
                             metrics.elidedText(rest, Qt::ElideRight, width));
        } else {
            line.draw(&painter, QPointF(origin.x() + x, origin.y()));
            drawAttachments(painter, line, QPointF(origin.x() + x, origin.y()));
        }
    }
    painter.restore();
}

void TextLayout::drawAttachments(QPainter &painter, const QTextLine &line, const QPointF &origin) const {
    // QTextLine::draw adds the line's own position, so the baseline also adds line.y() to the
    // origin.
    const double baseline = origin.y() + line.y() + line.ascent();
    for (const auto &run : attachments_) {
        const TextAttachment &attachment = *run.attributes.attachment;
        for (qsizetype i = run.start; i < run.start + run.length; ++i) {
            // Attachment characters outside this line's text range belong to other lines and are
            // skipped here.
            if (i < line.textStart() || i >= line.textStart() + line.textLength()) continue;
            // The picture starts at the character's x and sits with its bottom baselineOffset
            // above the baseline.
            const QRectF box(QPointF(origin.x() + line.cursorToX(int(i)),
                                     baseline - attachment.baselineOffset - attachment.size.height()),
                             attachment.size);
            attachment.image.draw(painter, box);
        }
    }
}

}  // namespace platform
