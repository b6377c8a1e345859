#pragma once

#include "platform/ui/AttributedString.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/View.h"

namespace platform {

class Button;
class Label;

// The 44-point bar of a navigation stack: the top screen's title in the middle, its bar items
// (or a back button) at the sides, a hairline along the bottom.
class NavigationBar : public View {
    Q_OBJECT
public:
    static constexpr double height = 44;

    explicit NavigationBar(QWidget *parent = nullptr);

    // The distance of the outermost items from the bar's edges, for every bar of the app.
    static double itemEdgeSpacing();
    static void setItemEdgeSpacing(double spacing);

    QColor barTintColor() const { return backgroundColor(); }
    void setBarTintColor(const QColor &color);
    // The colour of title and picture items.
    QColor tintColor() const { return tintColor_; }
    void setTintColor(const QColor &color);
    const TextAttributes &titleTextAttributes() const { return titleAttributes_; }
    void setTitleTextAttributes(const TextAttributes &attributes);
    // A translucent bar lets the screen run under it; an opaque one puts the screen below it.
    bool isTranslucent() const { return translucent_; }
    void setTranslucent(bool translucent) { translucent_ = translucent; }
    // An invalid colour hides the hairline.
    QColor hairlineColor() const { return hairlineColor_; }
    void setHairlineColor(const QColor &color);

    Label *titleLabel() const { return titleLabel_; }
    Button *backButton() const { return backButton_; }
    // Shows an item; a back button appears when there is no left item and showBack is set.
    void showItem(NavigationItem *item, bool showBack);
    NavigationItem *item() const { return item_; }

    void layoutSubviews() override;

Q_SIGNALS:
    void backTapped();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void refresh();
    void detachShownViews();

    Label *titleLabel_;
    Button *backButton_;
    QPointer<NavigationItem> item_;
    bool showBack_ = false;
    QList<QPointer<QWidget>> shownViews_;
    QColor tintColor_{0, 122, 255};
    QColor hairlineColor_{0, 0, 0, 77};
    TextAttributes titleAttributes_;
    bool translucent_ = true;
};

}  // namespace platform
