#pragma once

#include "platform/ui/AttributedString.h"
#include "platform/ui/View.h"

namespace platform {

// Read-only text: one line by default, 0 lines for as many as the text needs. The text sits
// centred vertically in the label; a text cut short ends in "…". Takes no touches by default.
// A one-line label may shrink its fonts so that a wide text fits its width.
class Label : public View {
    Q_OBJECT
public:
    explicit Label(QWidget *parent = nullptr);
    explicit Label(const QString &text, QWidget *parent = nullptr);

    QString text() const { return attributedText_ ? attributedText_->string() : text_; }
    // Plain text in the label's font and colour; drops any attributed text.
    void setText(const QString &text);
    const std::optional<AttributedString> &attributedText() const { return attributedText_; }
    void setAttributedText(const std::optional<AttributedString> &text);

    QFont font() const { return font_; }
    void setFont(const QFont &font);
    QColor textColor() const { return textColor_; }
    void setTextColor(const QColor &color);
    Qt::Alignment textAlignment() const { return alignment_; }
    void setTextAlignment(Qt::Alignment alignment);
    int numberOfLines() const { return numberOfLines_; }
    void setNumberOfLines(int lines);
    bool adjustsFontSizeToFitWidth() const { return adjustsFontSizeToFitWidth_; }
    void setAdjustsFontSizeToFitWidth(bool adjusts);
    // The smallest share of its sizes a shrinking text may be drawn at; 0 sets no bound.
    double minimumScaleFactor() const { return minimumScaleFactor_; }
    void setMinimumScaleFactor(double factor);

    QSizeF intrinsicContentSize() const override;
    QSizeF sizeThatFits(const QSizeF &size) const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void textChanged();
    AttributedString displayed() const;
    // The share of its sizes at which the text fits `width` (1 when it fits as it is).
    double fittingScale(double width) const;

    QString text_;
    std::optional<AttributedString> attributedText_;
    QFont font_;
    QColor textColor_ = Qt::black;
    Qt::Alignment alignment_ = Qt::AlignLeft;
    int numberOfLines_ = 1;
    bool adjustsFontSizeToFitWidth_ = false;
    double minimumScaleFactor_ = 0;
};

}  // namespace platform
