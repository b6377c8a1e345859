#pragma once

#include "platform/ui/View.h"

#include <QGeoCoordinate>
#include <QList>
#include <QPointer>
#include <functional>
#include <optional>

namespace platform {

// A point pin on the map.
struct MapAnnotation {
    QGeoCoordinate coordinate;
    QString title;
};

// A map without tiles: a plain ground with a grid, the user's dot and point pins, placed by the
// Web-Mercator projection around the centre at the zoom level (256 points per world at zoom 0).
// The owner gives each pin's view through viewForAnnotation; without one a default dot is drawn.
class MapView : public View {
    Q_OBJECT
public:
    static constexpr double kMaximumZoomLevel = 18;

    explicit MapView(QWidget *parent = nullptr);

    double zoomLevel() const { return zoomLevel_; }
    void setZoomLevel(double zoomLevel);
    QGeoCoordinate centerCoordinate() const { return center_; }
    // Animated moves are recorded as such; the ground has nothing to ease between.
    void setCenterCoordinate(const QGeoCoordinate &center, bool animated);
    bool lastMoveAnimated() const { return lastMoveAnimated_; }

    bool showsUserLocation = true;
    std::optional<QGeoCoordinate> userLocation() const { return userLocation_; }
    void updateUserLocation(const QGeoCoordinate &coordinate);

    QList<MapAnnotation> annotations() const { return annotations_; }
    void addAnnotation(const MapAnnotation &annotation);
    void removeAnnotations();
    // Centres on the pins and zooms out from the maximum until all of them fit.
    void showAnnotations(const QList<MapAnnotation> &annotations, bool animated);
    // The view of each pin, in the order of annotations().
    QList<View *> annotationViews() const;

    // The owner's hook for a pin's view; set only while the owner is shown.
    std::function<View *(MapView *, const MapAnnotation &)> viewForAnnotation;

    // Where a coordinate lies in the view's own points.
    QPointF pointForCoordinate(const QGeoCoordinate &coordinate) const;

    void layoutSubviews() override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    static QPointF worldPoint(const QGeoCoordinate &coordinate, double zoomLevel);
    void placeAnnotationViews();

    double zoomLevel_ = kMaximumZoomLevel;
    QGeoCoordinate center_{39.915, 116.404};
    bool lastMoveAnimated_ = false;
    std::optional<QGeoCoordinate> userLocation_;
    QList<MapAnnotation> annotations_;
    QList<QPointer<View>> annotationViews_;
};

}  // namespace platform
