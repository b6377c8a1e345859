#pragma once

#include "platform/ui/View.h"

#include <QHash>
#include <QVariant>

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

    // What a running keyed animation draws in place of a property (by its key path, "path"); the
    // property itself keeps its value. An invalid value draws the property again.
    QVariant presentationValue(const QString &keyPath) const { return presentation_.value(keyPath); }
    void setPresentationValue(const QString &keyPath, const QVariant &value);

protected:
    void paintEvent(QPaintEvent *event) override;
    // Draws the layer's own content in unturned coordinates.
    virtual void drawContent(QPainter &painter);

private:
    double rotation_ = 0;
    QHash<QString, QVariant> presentation_;
};

}  // namespace platform
