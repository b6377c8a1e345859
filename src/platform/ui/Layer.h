#pragma once

#include "platform/ui/View.h"

namespace platform {

// A drawing surface inside a view: it takes no touches, and may be turned about its centre. The
// kinds below draw a path or a gradient; a plain layer draws its background colour.
class Layer : public View {
    Q_OBJECT
public:
    explicit Layer(QWidget *parent = nullptr);

    // Degrees, clockwise, about the layer's centre; what the layer draws turns, its frame does not.
    double rotation() const { return rotation_; }
    void setRotation(double degrees);

protected:
    void paintEvent(QPaintEvent *event) override;
    // Draws the layer's own content in unturned coordinates.
    virtual void drawContent(QPainter &painter);

private:
    double rotation_ = 0;
};

}  // namespace platform
