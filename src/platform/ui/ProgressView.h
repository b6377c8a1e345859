#pragma once

#include "platform/ui/View.h"

namespace platform {

// A thin bar that fills from the left as progress goes from 0 to 1, over a track.
class ProgressView : public View {
    Q_OBJECT
public:
    explicit ProgressView(QWidget *parent = nullptr);

    double progress() const { return progress_; }
    // Clamped to 0...1. An animated change ends on the platform scheduler, like every animation.
    void setProgress(double progress, bool animated = false);

    QColor progressTintColor() const { return progressTint_; }
    void setProgressTintColor(const QColor &color);
    // An invalid or transparent colour leaves the track clear.
    QColor trackTintColor() const { return trackTint_; }
    void setTrackTintColor(const QColor &color);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double progress_ = 0;
    QColor progressTint_{0, 122, 255};
    QColor trackTint_{184, 184, 184};
};

}  // namespace platform
