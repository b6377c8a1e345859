#pragma once

#include "platform/ui/ScrollView.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <functional>

namespace platform {
class Label;
class View;
}  // namespace platform

// A row of tab titles over a paged container: the chosen title in its own font and colour with a line
// under it. While the pages are swiped the colours blend and the line moves with the swipe. The row
// scrolls sideways when the titles are wider than the bar.
class HLTabTitleBar : public platform::ScrollView {
    Q_OBJECT
public:
    explicit HLTabTitleBar(QWidget *parent = nullptr);

    // Look; set before setTitles.
    QFont titleFont;
    QFont titleSelectedFont;
    QColor titleColor{Qt::black};
    QColor titleSelectedColor{Qt::red};
    bool titleColorGradientEnabled = true;
    double cellSpacing = 0;
    double contentEdgeInsetLeft = 0;  // before the first title
    double cellWidthIncrement = 0;  // added to each title's own width
    double titleLabelVerticalOffset = 0;
    QColor indicatorColor{Qt::red};
    QSizeF indicatorSize{15, 2};
    double indicatorBottomOffset = 10;

    void setTitles(const QStringList &titles);
    QStringList titles() const { return titles_; }
    int selectedIndex() const { return selected_; }
    // Chooses a tab (a tap on its title does the same and tells didClickSelectedItem).
    void selectItemAtIndex(int index);
    // The pages moved: position is the page offset in pages (1.5: half way from the second to the third).
    void contentScrollViewDidScroll(double position);

    std::function<void(int index)> didClickSelectedItem;
    // Asked before a tapped title is chosen; NO leaves the bar as it is (the owner may choose later).
    std::function<bool(int index)> canClickItem;

    platform::Label *titleLabel(int index) const;
    platform::View *indicator() const { return indicator_; }

    // The back swipe may act with this bar's own pan only while it rests at its left edge.
    bool shouldRecognizeSimultaneouslyWithBackSwipe() const { return contentOffset().x() <= 0; }

    void layoutSubviews() override;

private:
    void placeTitles();
    void paint(double position);

    QStringList titles_;
    QList<platform::Label *> labels_;
    QList<QRectF> cells_;
    QPointer<platform::View> indicator_;
    int selected_ = 0;
};
