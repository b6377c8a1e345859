#include "uikit/UIView+HLDashLine.h"

#include <QPainter>

namespace {

class HLDashLineLayer : public platform::View {
public:
    HLDashLineLayer(double thickness, int dash, const QColor &color)
        : thickness_(thickness), dash_(dash), color_(color) {
        setUserInteractionEnabled(false);
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPen pen(color_, thickness_, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin);
        if (dash_ > 0 && thickness_ > 0) pen.setDashPattern({dash_ / thickness_, dash_ / thickness_});
        painter.setPen(pen);
        painter.drawLine(QPointF(0, 0), QPointF(bounds().width(), bounds().height()));
    }

private:
    double thickness_;
    int dash_;
    QColor color_;
};

}  // namespace

void hl_drawDashLine(platform::View *view, double thickness, double lineSpacing, const QColor &lineColor,
                     qint64 dashLineType) {
    const QSizeF size = view->frame().size();
    auto *layer = new HLDashLineLayer(thickness, int(lineSpacing), lineColor);
    const QPointF position = dashLineType != 0 ? QPointF(size.width() / 2, 0) : QPointF(0, size.height() / 2);
    layer->setFrame(QRectF(position - QPointF(size.width() / 2, size.height() / 2), size));
    view->addSubview(layer);
}
