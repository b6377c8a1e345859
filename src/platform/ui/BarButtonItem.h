#pragma once

#include "platform/ui/Image.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace platform {

class Button;

// An item of a navigation bar: a view of its own, a title or a picture (both shown by a system
// button that sends triggered), or a fixed space. The item owns its view, wherever it is shown.
class BarButtonItem : public QObject {
    Q_OBJECT
public:
    explicit BarButtonItem(QWidget *customView, QObject *parent = nullptr);
    explicit BarButtonItem(const QString &title, QObject *parent = nullptr);
    explicit BarButtonItem(const Image &image, QObject *parent = nullptr);
    static BarButtonItem *fixedSpace(double width, QObject *parent = nullptr);
    ~BarButtonItem() override;

    QWidget *customView() const { return view_; }
    // The button of a title or picture item; none for custom views and spaces.
    Button *button() const { return button_; }
    bool isFixedSpace() const { return !view_; }
    // A space's width; for views, the view's own.
    double width() const;

Q_SIGNALS:
    void triggered();

private:
    BarButtonItem(QObject *parent, double spaceWidth);
    Button *makeButton();

    QPointer<QWidget> view_;
    Button *button_ = nullptr;
    double spaceWidth_ = 0;
};

}  // namespace platform
