#pragma once

#include "platform/ui/BarButtonItem.h"

#include <QList>
#include <QObject>

namespace platform {

// What a screen shows in the navigation bar while it is on top. The item owns its bar items and
// title view; replacing one releases the old.
class NavigationItem : public QObject {
    Q_OBJECT
public:
    explicit NavigationItem(QObject *parent = nullptr) : QObject(parent) {}

    QString title() const { return title_; }
    void setTitle(const QString &title);
    QWidget *titleView() const { return titleView_; }
    void setTitleView(QWidget *view);

    BarButtonItem *leftBarButtonItem() const { return left_.isEmpty() ? nullptr : left_.first(); }
    void setLeftBarButtonItem(BarButtonItem *item);
    QList<BarButtonItem *> leftBarButtonItems() const { return left_; }
    // From the bar's edge inwards.
    void setLeftBarButtonItems(const QList<BarButtonItem *> &items);
    BarButtonItem *rightBarButtonItem() const { return right_.isEmpty() ? nullptr : right_.first(); }
    void setRightBarButtonItem(BarButtonItem *item);
    QList<BarButtonItem *> rightBarButtonItems() const { return right_; }
    void setRightBarButtonItems(const QList<BarButtonItem *> &items);

    bool hidesBackButton() const { return hidesBackButton_; }
    void setHidesBackButton(bool hides);

Q_SIGNALS:
    void changed();

private:
    void adopt(QList<BarButtonItem *> &slot, const QList<BarButtonItem *> &items);

    QString title_;
    QPointer<QWidget> titleView_;
    QList<BarButtonItem *> left_, right_;
    bool hidesBackButton_ = false;
};

}  // namespace platform
