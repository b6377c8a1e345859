#pragma once

#include "platform/ui/View.h"

#include <QList>
#include <QStringList>

namespace platform {

class Button;

// A row of equally wide segments of which one is chosen; the chosen one is filled with the tint colour.
// A tap on another segment chooses it and sends valueChanged (choosing from code sends nothing).
class SegmentedControl : public View {
    Q_OBJECT
public:
    explicit SegmentedControl(const QStringList &items, QWidget *parent = nullptr);

    int numberOfSegments() const { return int(segments_.size()); }
    QString titleForSegment(int index) const;
    int selectedSegmentIndex() const { return selected_; }
    // -1 chooses none.
    void setSelectedSegmentIndex(int index);
    QColor tintColor() const { return tint_; }
    void setTintColor(const QColor &color);
    // The segment's button (tests tap it as a finger would).
    Button *segmentButton(int index) const;

    void layoutSubviews() override;

Q_SIGNALS:
    void valueChanged();

private:
    void refresh();

    QList<Button *> segments_;
    int selected_ = -1;
    QColor tint_{0, 122, 255};
};

}  // namespace platform
