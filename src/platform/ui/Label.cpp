/*
 * Sizes and draws plain or attributed text through TextLayout. Every setter that changes the
 * text's extent goes through textChanged, which repaints and resets the intrinsic size. Other
 * setters only repaint. For a one-line label set to adjust its font, paintEvent asks fittingScale
 * for a factor. It then lays out copies of the label's font and of every run font scaled by that
 * factor.
 */
#include "platform/ui/Label.h"

#include "platform/ui/Font.h"
#include "platform/ui/TextLayout.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// Stands in for a width or height with no limit.
constexpr double unbounded = 1e6;
// Pixel sizes round, so the first guess may still be too wide: each further try shrinks a little more.
constexpr double shrinkStep = 0.95;
// Caps the shrink loop so a text that never fits still ends.
constexpr int maxShrinkTries = 20;

// Pixel sizes round and point sizes stay fractional. Both are kept at 1 or more.
QFont scaled(QFont font, double scale) {
    if (font.pixelSize() > 0)
        font.setPixelSize(std::max(1, int(std::lround(font.pixelSize() * scale))));
    else
        font.setPointSizeF(std::max(1.0, font.pointSizeF() * scale));
    return font;
}

// Only runs that carry their own font are scaled. Runs without one use the label's font, which the
// caller scales separately.
AttributedString scaled(const AttributedString &text, double scale) {
    AttributedString result(text.string());
    for (const AttributedString::Run &run : text.runs()) {
        TextAttributes attributes = run.attributes;
        if (attributes.font) attributes.font = scaled(*attributes.font, scale);
        result.addAttributes(run.start, run.length, attributes);
    }
    return result;
}

}  // namespace

Label::Label(QWidget *parent) : View(parent), font_(Font::system(17)) {
    setUserInteractionEnabled(false);
}

Label::Label(const QString &text, QWidget *parent) : Label(parent) {
    setText(text);
}

void Label::setText(const QString &text) {
    // Setting the same plain text is a no-op. Setting it while attributed text is shown still
    // drops the attributes.
    if (text_ == text && !attributedText_) return;
    text_ = text;
    attributedText_.reset();
    textChanged();
}

void Label::setAttributedText(const std::optional<AttributedString> &text) {
    attributedText_ = text;
    // text_ mirrors the attributed string, so text() and setText's comparison agree.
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
    // Negative counts become 0, which means as many lines as needed.
    numberOfLines_ = std::max(0, lines);
    textChanged();
}

void Label::setAdjustsFontSizeToFitWidth(bool adjusts) {
    adjustsFontSizeToFitWidth_ = adjusts;
    update();
}

void Label::setMinimumScaleFactor(double factor) {
    minimumScaleFactor_ = std::clamp(factor, 0.0, 1.0);
    update();
}

void Label::textChanged() {
    update();
    invalidateIntrinsicContentSize();
}

AttributedString Label::displayed() const {
    return attributedText_ ? *attributedText_ : AttributedString(text_);
}

double Label::fittingScale(double width) const {
    // Only a one-line label set to adjust ever shrinks.
    if (!adjustsFontSizeToFitWidth_ || numberOfLines_ != 1) return 1;
    const AttributedString text = displayed();
    auto widthAt = [&](double scale) {
        return TextLayout(scaled(text, scale), scaled(font_, scale), textColor_, unbounded, 1).size().width();
    };
    const double natural = widthAt(1);
    if (natural <= width) return 1;
    // The first guess is the width ratio, no lower than the minimum. A natural width of 200 in 150
    // gives 0.75.
    double scale = std::max(minimumScaleFactor_, width / natural);
    // If 0.75 is still too wide, the next tries are 0.7125, then 0.677, and so on. Shrinking stops
    // once the text fits, the minimum is reached or 20 tries pass.
    for (int tries = 0; tries < maxShrinkTries && scale > minimumScaleFactor_ && widthAt(scale) > width;
         ++tries)
        scale *= shrinkStep;
    // The last multiply can fall below the minimum, so the minimum is applied again.
    return std::max(scale, minimumScaleFactor_);
}

QSizeF Label::intrinsicContentSize() const {
    // With no width limit, the size is the text's natural width on as many lines as allowed.
    return sizeThatFits(QSizeF(unbounded, unbounded));
}

QSizeF Label::sizeThatFits(const QSizeF &size) const {
    // Empty text takes no space at all.
    if (text().isEmpty()) return {0, 0};
    const double width = std::min(size.width(), unbounded);
    return TextLayout(displayed(), font_, textColor_, width, numberOfLines_).size();
}

void Label::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    paintBackground(painter);
    if (text().isEmpty()) return;
    const double width = bounds().width();
    // The scale is worked out only when painting. The intrinsic size and sizeThatFits report the
    // unscaled text.
    const double scale = fittingScale(width);
    const TextLayout layout(scaled(displayed(), scale), scaled(font_, scale), textColor_, width,
                            numberOfLines_);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // The text is centred vertically. A 20-point text in a 44-point label starts at y 12, and a
    // text taller than the label starts above its top.
    layout.draw(painter, QPointF(0, (bounds().height() - layout.size().height()) / 2), width, alignment_);
}

}  // namespace platform
