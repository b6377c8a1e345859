#pragma once

#include "platform/ui/View.h"

namespace platform {

// An on/off switch, 51 by 31 points; a tap flips it and sends valueChanged.
class Switch : public View {
    Q_OBJECT
public:
    explicit Switch(QWidget *parent = nullptr);

    bool isOn() const { return on_; }
    // Set by the program: no valueChanged.
    void setOn(bool on);
    QColor onTintColor() const { return onTintColor_; }
    void setOnTintColor(const QColor &color);

    QSizeF intrinsicContentSize() const override { return {51, 31}; }

Q_SIGNALS:
    void valueChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool on_ = false;
    bool pressed_ = false;
    QColor onTintColor_{0x34, 0xC7, 0x59};
};

}  // namespace platform
