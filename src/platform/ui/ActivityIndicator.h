#pragma once

#include "platform/ui/View.h"

namespace platform {

// The spinner of waiting messages: twelve spokes fading round a circle, 37 points across.
class ActivityIndicator : public View {
    Q_OBJECT
public:
    explicit ActivityIndicator(QWidget *parent = nullptr);

    QColor color() const { return color_; }
    void setColor(const QColor &color);
    QSizeF intrinsicContentSize() const override { return {37, 37}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor color_ = Qt::white;
};

}  // namespace platform
