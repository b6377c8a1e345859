/*
 * Draws a map without tiles: a ground colour, a street grid that moves with the centre, the user's
 * dot, and pin views kept as subviews. Every position goes through worldPoint, the Web-Mercator
 * point of a coordinate at a zoom level, and pointForCoordinate shifts it so the centre coordinate
 * lands in the middle of the bounds. annotations_ and annotationViews_ are parallel lists matched
 * by index. Each change of zoom, centre or layout places the pins again.
 */
#include "platform/map/MapView.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform {

namespace {
constexpr double kTileSize = 256;
constexpr double kMaximumLatitude = 85.05112878;
}  // namespace

MapView::MapView(QWidget *parent) : View(parent) {
    setBackgroundColor(QColor(0xF2, 0xEF, 0xE9));
    setClipsToBounds(true);
}

void MapView::setZoomLevel(double zoomLevel) {
    // Values outside 0 to 18 are pinned to the range; for example, 25 becomes 18.
    zoomLevel_ = std::clamp(zoomLevel, 0.0, kMaximumZoomLevel);
    placeAnnotationViews();
    update();
}

void MapView::setCenterCoordinate(const QGeoCoordinate &center, bool animated) {
    center_ = center;
    lastMoveAnimated_ = animated;
    placeAnnotationViews();
    update();
}

void MapView::updateUserLocation(const QGeoCoordinate &coordinate) {
    userLocation_ = coordinate;
    update();
}

void MapView::addAnnotation(const MapAnnotation &annotation) {
    annotations_.append(annotation);
    // When there is no hook, or the hook returns null, a round 10-point dot is used.
    View *pin = viewForAnnotation ? viewForAnnotation(this, annotation) : nullptr;
    if (!pin) {
        pin = new View(QRectF(0, 0, 10, 10));
        pin->setBackgroundColor(QColor(0xF3, 0x67, 0x65));
        pin->setCornerRadius(5);
    }
    addSubview(pin);
    annotationViews_.append(pin);
    placeAnnotationViews();
}

void MapView::removeAnnotations() {
    for (const QPointer<View> &pin : std::as_const(annotationViews_))
        if (pin) {
            pin->hide();
            // Hidden at once so it vanishes now; deleteLater frees it on a later turn of the event
            // loop.
            pin->deleteLater();
        }
    annotationViews_.clear();
    annotations_.clear();
}

void MapView::showAnnotations(const QList<MapAnnotation> &annotations, bool animated) {
    if (annotations.isEmpty()) return;
    double south = 90, north = -90, west = 180, east = -180;
    for (const MapAnnotation &a : annotations) {
        south = std::min(south, a.coordinate.latitude());
        north = std::max(north, a.coordinate.latitude());
        west = std::min(west, a.coordinate.longitude());
        east = std::max(east, a.coordinate.longitude());
    }
    double zoom = kMaximumZoomLevel;
    const QSizeF room = bounds().size() * 0.8;
    while (zoom > 0) {
        const QPointF a = worldPoint({north, west}, zoom), b = worldPoint({south, east}, zoom);
        // Example: a view of 500 by 400 gives room of 400 by 320. The first zoom, counting down
        // from 18, at which the pins' bounding corners fit within that room is kept. When none
        // fits, zoom 0 is used.
        if (std::abs(b.x() - a.x()) <= room.width() && std::abs(b.y() - a.y()) <= room.height()) break;
        zoom -= 1;
    }
    // Set directly rather than through setZoomLevel, since setCenterCoordinate places the pins and
    // repaints anyway.
    zoomLevel_ = zoom;
    setCenterCoordinate({(south + north) / 2, (west + east) / 2}, animated);
}

QList<View *> MapView::annotationViews() const {
    QList<View *> views;
    for (const QPointer<View> &pin : annotationViews_) views.append(pin.data());
    return views;
}

QPointF MapView::worldPoint(const QGeoCoordinate &coordinate, double zoomLevel) {
    const double size = kTileSize * std::pow(2.0, zoomLevel);
    // Clamping to this latitude keeps the logarithm finite near the poles.
    const double latitude = std::clamp(coordinate.latitude(), -kMaximumLatitude, kMaximumLatitude);
    const double sine = std::sin(latitude * std::numbers::pi / 180);
    const double x = (coordinate.longitude() + 180) / 360 * size;
    // Example at zoom 0: latitude 0 and longitude 0 give sine 0 and x = y = 128, the middle of the
    // 256-point world; further north, y gets smaller.
    const double y = (0.5 - std::log((1 + sine) / (1 - sine)) / (4 * std::numbers::pi)) * size;
    return {x, y};
}

QPointF MapView::pointForCoordinate(const QGeoCoordinate &coordinate) const {
    const QPointF offset = worldPoint(coordinate, zoomLevel_) - worldPoint(center_, zoomLevel_);
    return bounds().center() + offset;
}

void MapView::layoutSubviews() {
    View::layoutSubviews();
    placeAnnotationViews();
}

void MapView::placeAnnotationViews() {
    for (qsizetype i = 0; i < annotationViews_.size() && i < annotations_.size(); ++i) {
        View *pin = annotationViews_[i];
        if (!pin) continue;
        // A pin's point is the middle of its bottom edge.
        const QPointF at = pointForCoordinate(annotations_[i].coordinate);
        const QSizeF size = pin->frame().size();
        pin->setFrame(QRectF(at.x() - size.width() / 2, at.y() - size.height(), size.width(), size.height()));
    }
}

void MapView::paintEvent(QPaintEvent *event) {
    View::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Streets every 64 points of the ground, moving with the centre.
    const QPointF origin = worldPoint(center_, zoomLevel_);
    painter.setPen(QPen(Qt::white, 6));
    const double step = 64;
    // Example: when origin.x is 100 points past half the width, fmod gives 36, so the first line
    // is drawn at -36 and the next at 28.
    for (double x = -std::fmod(origin.x() - width() / 2.0, step); x < width(); x += step)
        painter.drawLine(QPointF(x, 0), QPointF(x, height()));
    for (double y = -std::fmod(origin.y() - height() / 2.0, step); y < height(); y += step)
        painter.drawLine(QPointF(0, y), QPointF(width(), y));
    if (showsUserLocation && userLocation_) {
        const QPointF at = pointForCoordinate(*userLocation_);
        painter.setPen(QPen(Qt::white, 3));
        painter.setBrush(QColor(0x1E, 0x90, 0xFF));
        painter.drawEllipse(at, 8, 8);
    }
}

}  // namespace platform
