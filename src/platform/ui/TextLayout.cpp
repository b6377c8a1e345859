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
    content.replace(QLatin1Char('\n'), QChar::LineSeparator);
    layout_ = std::make_unique<QTextLayout>(content, font);
    QList<QTextLayout::FormatRange> formats;
    for (const auto &run : text.runs()) {
        QTextCharFormat format;
        if (run.attributes.font) format.setFont(*run.attributes.font);
        if (run.attributes.color) format.setForeground(*run.attributes.color);
        formats.append({int(run.start), int(run.length), format});
    }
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
        line.setLineWidth(std::max(1.0, width));
        if (lineCount_ > 0) y += spacing_;
        line.setPosition(QPointF(0, y));
        y += line.height();
        widest = std::max(widest, line.naturalTextWidth());
        ++lineCount_;
        if (maxLines > 0 && lineCount_ == maxLines && line.textStart() + line.textLength() < content.size()) {
            truncated_ = true;
            widest = std::max(1.0, width);
            break;
        }
    }
    layout_->endLayout();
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
        }
    }
    painter.restore();
}

}  // namespace platform
