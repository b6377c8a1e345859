#pragma once

#include "platform/foundation/Scheduler.h"
#include "platform/ui/View.h"

namespace platform {

// The spinner of waiting messages: twelve spokes fading round a circle, 37 points across, turning
// once a second. It turns only while it is animating and on screen: a hidden or stopped spinner
// keeps no timer.
class ActivityIndicator : public View {
    Q_OBJECT
public:
    static constexpr int spokes = 12;

    explicit ActivityIndicator(QWidget *parent = nullptr);
    ~ActivityIndicator() override;

    QColor color() const { return color_; }
    void setColor(const QColor &color);
    QSizeF intrinsicContentSize() const override { return {37, 37}; }

    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return animating_; }
    // How far the brightest spoke has turned from the top, in degrees.
    double angle() const { return step_ * 360.0 / spokes; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void updateTimer();

    QColor color_ = Qt::white;
    bool animating_ = false;
    int step_ = 0;
    QPointer<Timer> timer_;
};

}  // namespace platform
