#include "platform/ui/Label.h"

#include "platform/ui/Font.h"
#include "platform/ui/TextLayout.h"

#include <QPainter>

namespace platform {

namespace {
constexpr double unbounded = 1e6;
}

Label::Label(QWidget *parent) : View(parent), font_(Font::system(17)) {
    setUserInteractionEnabled(false);
}

Label::Label(const QString &text, QWidget *parent) : Label(parent) {
    setText(text);
}

void Label::setText(const QString &text) {
    if (text_ == text && !attributedText_) return;
    text_ = text;
    attributedText_.reset();
    textChanged();
}

void Label::setAttributedText(const std::optional<AttributedString> &text) {
    attributedText_ = text;
    text_ = text ? text->string() : QString();
    textChanged();
}

void Label::setFont(const QFont &font) {
    font_ = font;
    textChanged();
}

void Label::setTextColor(const QColor &color) {
    textColor_ = color;
    update();
}

void Label::setTextAlignment(Qt::Alignment alignment) {
    alignment_ = alignment;
    update();
}

void Label::setNumberOfLines(int lines) {
    numberOfLines_ = std::max(0, lines);
    textChanged();
}

void Label::textChanged() {
    update();
    invalidateIntrinsicContentSize();
}

AttributedString Label::displayed() const {
    return attributedText_ ? *attributedText_ : AttributedString(text_);
}

QSizeF Label::intrinsicContentSize() const {
    return sizeThatFits(QSizeF(unbounded, unbounded));
}

QSizeF Label::sizeThatFits(const QSizeF &size) const {
    if (text().isEmpty()) return {0, 0};
    const double width = std::min(size.width(), unbounded);
    return TextLayout(displayed(), font_, textColor_, width, numberOfLines_).size();
}

void Label::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    paintBackground(painter);
    if (text().isEmpty()) return;
    const double width = bounds().width();
    const TextLayout layout(displayed(), font_, textColor_, width, numberOfLines_);
    painter.setRenderHint(QPainter::TextAntialiasing);
    layout.draw(painter, QPointF(0, (bounds().height() - layout.size().height()) / 2), width, alignment_);
}

}  // namespace platform
