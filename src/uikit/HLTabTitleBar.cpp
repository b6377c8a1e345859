/*
 * Lays out tab titles side by side in a horizontally scrolling view and paints them for a
 * fractional page position. placeTitles works out each title's cell from the font widths. paint
 * uses those cells to blend the colours, pick the font and place the line. A tap,
 * selectItemAtIndex and the page scroll all change the selection through paint, and layoutSubviews
 * repeats placement and painting whenever the bounds change.
 */
#include "uikit/HLTabTitleBar.h"

#include "platform/ui/Label.h"

#include <QFontMetricsF>
#include <algorithm>
#include <cmath>

namespace {

// Linear blend of every channel, alpha included: t 0 gives from, t 1 gives to, and 0.5 gives the
// midpoint.
QColor blend(const QColor &from, const QColor &to, double t) {
    return QColor::fromRgbF(float(from.redF() + (to.redF() - from.redF()) * t),
                            float(from.greenF() + (to.greenF() - from.greenF()) * t),
                            float(from.blueF() + (to.blueF() - from.blueF()) * t),
                            float(from.alphaF() + (to.alphaF() - from.alphaF()) * t));
}

}  // namespace

HLTabTitleBar::HLTabTitleBar(QWidget *parent) : platform::ScrollView(parent) {
    // The indicator is created without a parent and added as a subview like the labels, so it
    // scrolls with the content.
    indicator_ = new platform::View;
    addSubview(indicator_);
}

void HLTabTitleBar::setTitles(const QStringList &titles) {
    titles_ = titles;
    // Old labels are deleted before the new ones are made, so earlier titleLabel pointers become
    // invalid.
    qDeleteAll(labels_);
    labels_.clear();
    for (int i = 0; i < titles.size(); ++i) {
        auto *label = new platform::Label(titles[i]);
        label->setTextAlignment(Qt::AlignCenter);
        label->setUserInteractionEnabled(true);
        addSubview(label);
        // Taps on the title that is already chosen are ignored. A canClickItem refusal leaves the
        // selection alone, and didClickSelectedItem runs only after the selection has changed.
        label->addTapHandler([this, i] {
            if (i == selected_) return;
            if (canClickItem && !canClickItem(i)) return;
            selectItemAtIndex(i);
            if (didClickSelectedItem) didClickSelectedItem(i);
        });
        labels_.append(label);
    }
    indicator_->setBackgroundColor(indicatorColor);
    // The selection resets to the first tab on every call, even when the new titles match the old
    // ones.
    selected_ = 0;
    placeTitles();
    paint(0);
}

platform::Label *HLTabTitleBar::titleLabel(int index) const {
    return index >= 0 && index < labels_.size() ? labels_[index] : nullptr;
}

void HLTabTitleBar::selectItemAtIndex(int index) {
    if (index < 0 || index >= labels_.size()) return;
    selected_ = index;
    paint(index);
    // Keep the chosen title in sight.
    if (index < cells_.size()) scrollRectToVisible(cells_[index]);
}

void HLTabTitleBar::contentScrollViewDidScroll(double position) {
    if (labels_.isEmpty()) return;
    position = std::clamp(position, 0.0, double(labels_.size() - 1));
    const int nearest = int(std::lround(position));
    // The selection changes only when the pages settle on a whole page. For example, 1.5 keeps the
    // old index, while 2.0 (within 1e-6) makes it 2.
    if (nearest != selected_ && std::abs(position - nearest) < 1e-6) selected_ = nearest;
    paint(position);
}

void HLTabTitleBar::layoutSubviews() {
    platform::ScrollView::layoutSubviews();
    placeTitles();
    paint(selected_);
}

void HLTabTitleBar::placeTitles() {
    cells_.clear();
    const QFontMetricsF metrics(titleFont);
    const QFontMetricsF selectedMetrics(titleSelectedFont);
    double x = contentEdgeInsetLeft;
    for (int i = 0; i < labels_.size(); ++i) {
        // Wide enough for the chosen look too, so a chosen title is never cut short.
        const double text = std::max(metrics.horizontalAdvance(titles_[i]),
                                     selectedMetrics.horizontalAdvance(titles_[i]));
        const double width = std::ceil(text) + cellWidthIncrement;
        const QRectF cell(x, 0, width, bounds().height());
        cells_.append(cell);
        labels_[i]->setFrame(cell.translated(0, titleLabelVerticalOffset));
        x += width + cellSpacing;
    }
    // The spacing after the last cell is dropped. For example, two cells of 64 with spacing 10 and
    // no inset give a content width of 138. With no titles, x - cellSpacing is clamped to zero.
    setContentSize(QSizeF(std::max(0.0, x - cellSpacing), bounds().height()));
}

// Between two whole pages the two titles share the blend and the line sits between their centres.
void HLTabTitleBar::paint(double position) {
    // Labels without cells (before the first layout) are not painted.
    if (labels_.isEmpty() || cells_.size() != labels_.size()) return;
    // For position 1.25 with three titles: left is 1, right is 2 and t is 0.25. Label 1 gets
    // weight 0.75 and the selected font, label 2 gets 0.25, and the line's centre sits a quarter
    // of the way between their centres. At the last page left equals right, so t is 0 and the line
    // rests there.
    const int left = std::clamp(int(std::floor(position)), 0, int(labels_.size()) - 1);
    const int right = std::min(left + 1, int(labels_.size()) - 1);
    const double t = position - left;
    for (int i = 0; i < labels_.size(); ++i) {
        double weight = 0;  // 1: fully the chosen look
        if (i == left) weight = 1 - t;
        if (i == right && right != left) weight = t;
        // Without the gradient, only the nearest title is fully in the selected look and the rest
        // are plain.
        if (!titleColorGradientEnabled) weight = i == int(std::lround(position)) ? 1 : 0;
        labels_[i]->setTextColor(blend(titleColor, titleSelectedColor, weight));
        const QFont &font = weight >= 0.5 ? titleSelectedFont : titleFont;
        if (labels_[i]->font() != font) labels_[i]->setFont(font);
    }
    const double centre =
        cells_[left].center().x() + (cells_[right].center().x() - cells_[left].center().x()) * t;
    indicator_->setFrame(QRectF(centre - indicatorSize.width() / 2,
                                bounds().height() - indicatorBottomOffset - indicatorSize.height(),
                                indicatorSize.width(), indicatorSize.height()));
    // Raised on every paint so the line stays above labels added after it.
    indicator_->raise();
}
