/*
 * Paints a status line for the refresh views. The text and its mark are centred together as one
 * group, and a repeating timer turns the spinner. showStatus keeps that timer alive only while the
 * mark is the spinner, and each timer step advances the lit spoke and repaints.
 */
#include "platform/ui/RefreshStatusView.h"

#include "platform/foundation/Scheduler.h"
#include "platform/ui/Font.h"

#include <QPainter>
#include <QPainterPath>

namespace platform {

namespace {
constexpr int kSpinnerSpokes = 12;
constexpr double kSpinnerInterval = 1.0 / kSpinnerSpokes;
const QColor kStatusColor(0x66, 0x66, 0x66);
}  // namespace

RefreshStatusView::RefreshStatusView(QWidget *parent) : View(parent) {
    setFont(Font::system(13));
}

RefreshStatusView::~RefreshStatusView() {
    // The timer is held through a QPointer and only invalidated here when it is still alive.
    if (spinner_) spinner_->invalidate();
}

void RefreshStatusView::showStatus(const QString &text, Mark mark) {
    text_ = text;
    mark_ = mark;
    // The timer is made only on entering the spinner and stopped on leaving it, so a repeated
    // showStatus with the spinner keeps the running timer.
    if (mark == Mark::Spinner && !spinner_) {
        // One step every 1/12 second over 12 spokes makes one full turn each second.
        spinner_ = Timer::repeating(kSpinnerInterval, this, [this] {
            spinnerStep_ = (spinnerStep_ + 1) % kSpinnerSpokes;
            update();
        });
    } else if (mark != Mark::Spinner && spinner_) {
        spinner_->invalidate();
        spinner_ = nullptr;
    }
    update();
}

void RefreshStatusView::paintEvent(QPaintEvent *event) {
    View::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = rect();
    const double textWidth = QFontMetricsF(font()).horizontalAdvance(text_);
    const double markSize = 18;
    const double gap = mark_ == Mark::None ? 0 : 10;
    // Centres the mark, the gap and the text as one group. For example, text 60 wide plus an 18
    // mark and a 10 gap gives 88, so the group starts 44 left of the centre.
    const double left = area.center().x() - (textWidth + (mark_ == Mark::None ? 0 : markSize) + gap) / 2;
    const QPointF markCenter(left + markSize / 2, area.center().y());

    painter.setPen(kStatusColor);
    painter.drawText(
        QRectF(left + (mark_ == Mark::None ? 0 : markSize) + gap, 0, textWidth + 1, area.height()),
        Qt::AlignVCenter | Qt::AlignLeft, text_);

    switch (mark_) {
        case Mark::None:
            break;
        case Mark::ArrowDown:
        case Mark::ArrowUp: {
            // Y grows downward, so direction 1 puts the arrowhead at the bottom.
            const double direction = mark_ == Mark::ArrowDown ? 1 : -1;
            QPainterPath arrow;
            arrow.moveTo(markCenter - QPointF(0, direction * markSize / 2));
            arrow.lineTo(markCenter + QPointF(0, direction * markSize / 2));
            arrow.moveTo(markCenter + QPointF(-5, direction * (markSize / 2 - 5)));
            arrow.lineTo(markCenter + QPointF(0, direction * markSize / 2));
            arrow.lineTo(markCenter + QPointF(5, direction * (markSize / 2 - 5)));
            painter.setPen(QPen(kStatusColor, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter.drawPath(arrow);
            break;
        }
        case Mark::Spinner:
            painter.translate(markCenter);
            for (int spoke = 0; spoke < kSpinnerSpokes; ++spoke) {
                // The spoke at spinnerStep_ has age 0 and full opacity, and older spokes fade. For
                // example, age 11 gives 1 - 0.8 × 11/12, about 0.27.
                const int age = (spinnerStep_ - spoke + kSpinnerSpokes) % kSpinnerSpokes;
                QColor color = kStatusColor;
                color.setAlphaF(1.0 - 0.8 * age / kSpinnerSpokes);
                painter.setPen(QPen(color, 2, Qt::SolidLine, Qt::RoundCap));
                painter.save();
                painter.rotate(360.0 * spoke / kSpinnerSpokes);
                painter.drawLine(QPointF(0, -markSize / 4), QPointF(0, -markSize / 2));
                painter.restore();
            }
            break;
    }
}

}  // namespace platform
