#pragma once

#include "platform/ui/View.h"

#include <QImage>

namespace platform::scan {

// The live picture: the latest frame filling the view with its aspect kept, the overflow cut off.
// Touches pass through it.
class PreviewLayer : public View {
    Q_OBJECT
public:
    explicit PreviewLayer(QWidget *parent = nullptr);

    void showFrame(const QImage &frame);
    QImage frame() const { return frame_; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage frame_;
};

}  // namespace platform::scan
