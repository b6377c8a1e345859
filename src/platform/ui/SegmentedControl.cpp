/*
 * Builds one custom button per title and keeps their colours in step with the chosen index and the
 * tint. A tap on a button goes through setSelectedSegmentIndex and then sends valueChanged.
 * Setters called from code only restyle through refresh. refresh paints every segment from
 * selected_ and tint_, and layoutSubviews splits the width evenly.
 */
#include "platform/ui/SegmentedControl.h"

#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

namespace platform {

SegmentedControl::SegmentedControl(const QStringList &items, QWidget *parent) : View(parent) {
    setCornerRadius(4);
    setBorderWidth(1);
    setClipsToBounds(true);
    for (const QString &item : items) {
        auto *segment = new Button(Button::Type::Custom);
        segment->setTitle(item);
        segment->titleLabel()->setFont(Font::system(13));
        addSubview(segment);
        // Taken before the append below, so the index equals the button's position in segments_.
        const int index = int(segments_.size());
        connect(segment, &Button::touchUpInside, this, [this, index] {
            // Tapping the segment already chosen changes nothing and sends no signal.
            if (index == selected_) return;
            setSelectedSegmentIndex(index);
            Q_EMIT valueChanged();
        });
        segments_.append(segment);
    }
    refresh();
}

QString SegmentedControl::titleForSegment(int index) const {
    return index >= 0 && index < segments_.size() ? segments_[index]->title() : QString();
}

Button *SegmentedControl::segmentButton(int index) const {
    return index >= 0 && index < segments_.size() ? segments_[index] : nullptr;
}

void SegmentedControl::setSelectedSegmentIndex(int index) {
    // Out-of-range values fall back to -1. For example, 5 with three segments leaves no segment
    // drawn as chosen.
    selected_ = index >= 0 && index < segments_.size() ? index : -1;
    refresh();
}

void SegmentedControl::setTintColor(const QColor &color) {
    tint_ = color;
    refresh();
}

void SegmentedControl::refresh() {
    setBorderColor(tint_);
    for (int i = 0; i < segments_.size(); ++i) {
        const bool chosen = i == selected_;
        // The chosen segment is filled with the tint and titled in white; the others are the
        // reverse.
        segments_[i]->setBackgroundColor(chosen ? tint_ : QColor(Qt::white));
        segments_[i]->setTitleColor(chosen ? QColor(Qt::white) : tint_);
    }
}

void SegmentedControl::layoutSubviews() {
    View::layoutSubviews();
    if (segments_.isEmpty()) return;
    // With 300 points and three segments, each is 100 wide, at x 0, 100 and 200.
    const double width = bounds().width() / double(segments_.size());
    for (int i = 0; i < segments_.size(); ++i)
        segments_[i]->setFrame(QRectF(i * width, 0, width, bounds().height()));
}

}  // namespace platform
