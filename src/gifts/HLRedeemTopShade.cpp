/*
 * Paints a vertical black fade from 0.8 opacity at the top to clear at gradientHeight. It sits on
 * a transparent background that takes no touches, so it can lie over the camera picture without
 * blocking the controls beneath.
 */
#include "gifts/HLRedeemTopShade.h"

#include <QLinearGradient>
#include <QPainter>

HLRedeemTopShade::HLRedeemTopShade(const QRectF &frame, double gradientHeight, QWidget *parent)
    : platform::View(frame, parent), gradientHeight_(gradientHeight) {
    setUserInteractionEnabled(false);
    setBackgroundColor(Qt::transparent);
}

void HLRedeemTopShade::paintEvent(QPaintEvent *event) {
    platform::View::paintEvent(event);
    QPainter painter(this);
    QLinearGradient fade(QPointF(0, 0), QPointF(0, gradientHeight_));
    fade.setColorAt(0, QColor(0, 0, 0, qRound(0.8 * 255)));
    fade.setColorAt(1, QColor(0, 0, 0, 0));
    // The fill spans gradientHeight, not the view's height, so a fade taller than the view is cut
    // at its bottom edge.
    painter.fillRect(QRectF(0, 0, bounds().width(), gradientHeight_), fade);
}
