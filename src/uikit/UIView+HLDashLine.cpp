#include "uikit/UIView+HLDashLine.h"

#include <QPainter>
#include <algorithm>

namespace {

// The line lies inside the view: a view clips what it holds, so a stroke centred on one of its
// edges would lose half its width and show as a faint grey.
class HLDashLineLayer : public platform::View {
public:
    HLDashLineLayer(double thickness, int dash, const QColor &color, bool horizontal)
        : thickness_(thickness), dash_(dash), color_(color), horizontal_(horizontal) {
        setUserInteractionEnabled(false);
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        const QSizeF size = bounds().size();
        const double along = horizontal_ ? size.width() : size.height();
        const double across = horizontal_ ? size.height() : size.width();
        if (across <= thickness_) {
            // Whole pixels in the line's own colour, dash after gap.
            const double step = dash_ > 0 ? 2.0 * dash_ : along;
            const double length = dash_ > 0 ? dash_ : along;
            for (double at = 0; at < along; at += step) {
                const double piece = std::min(length, along - at);
                painter.fillRect(horizontal_ ? QRectF(at, 0, piece, across) : QRectF(0, at, across, piece),
                                 color_);
            }
            return;
        }
        painter.setRenderHint(QPainter::Antialiasing);
        QPen pen(color_, thickness_, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin);
        if (dash_ > 0 && thickness_ > 0) pen.setDashPattern({dash_ / thickness_, dash_ / thickness_});
        painter.setPen(pen);
        const double inset = thickness_ / 2;
        painter.drawLine(QPointF(inset, inset), QPointF(size.width() - inset, size.height() - inset));
    }

private:
    double thickness_;
    int dash_;
    QColor color_;
    bool horizontal_;
};

}  // namespace

void hl_drawDashLine(platform::View *view, double thickness, double lineSpacing, const QColor &lineColor,
                     qint64 dashLineType) {
    auto *layer = new HLDashLineLayer(thickness, int(lineSpacing), lineColor, dashLineType != 0);
    layer->setFrame(QRectF(QPointF(0, 0), view->frame().size()));
    view->addSubview(layer);
}
