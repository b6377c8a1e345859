#pragma once

#include "platform/ui/EdgeInsets.h"
#include "platform/ui/View.h"

#include <QPointer>
#include <QStringList>
#include <functional>

namespace platform {

class TableView;

// A list of options that pops up from a field with a small arrow pointing at it, white in a hairline
// frame with a soft shadow, so that it reads as lying above the screen. It lies over the whole
// window: a tap outside the list closes it, a tap on a row closes it and reports the row. It belongs
// to the screen it is anchored in (platform/ui/Overlay.h): it never opens over that screen covered,
// and closes, reporting nothing, before anything comes over it or when it leaves. The rows are
// asked for again at each opening, so the list always shows the owner's current options. Below the
// anchor when they fit there (or there is more room below than above), flipped above it otherwise, and
// kept inside the window's safe area by `screenMargin`; a list taller than the room scrolls.
class PopoverList : public View {
    Q_OBJECT
public:
    enum class Direction { Below, Above };

    static constexpr double kArrowWidth = 14;
    static constexpr double kArrowHeight = 7;

    // Lives no longer than its owner (the screen that uses it).
    explicit PopoverList(QObject *owner);
    ~PopoverList() override;

    // Read at each opening; a row's title is read when the row comes into sight.
    std::function<int()> numberOfRows;
    std::function<QString(int row)> titleForRow;
    // After the list has closed: the row picked, or nothing picked (a tap outside or dismiss()).
    std::function<void(int row)> didSelectRow;
    std::function<void()> didDismiss;

    // For the rows' looks: height, separators, font of the cells made afterwards.
    TableView *tableView() const { return tableView_; }
    // Between the list's edge and its rows.
    EdgeInsets contentInsets() const { return contentInsets_; }
    void setContentInsets(const EdgeInsets &insets) { contentInsets_ = insets; }
    // The least distance from the window's safe area.
    double screenMargin() const { return screenMargin_; }
    void setScreenMargin(double margin) { screenMargin_ = margin; }
    // The side tried first; the list goes to the other side only when it fits there and not here.
    Direction preferredDirection() const { return preferredDirection_; }
    void setPreferredDirection(Direction direction) { preferredDirection_ = direction; }

    // Opens at the anchor: `width` points wide (the anchor's width when not above 0), its arrow at
    // `arrowOffsetScale` of the anchor's width (0 left edge, 0.5 middle, 1 right edge), the list placed
    // so that the arrow sits at the same share of its own width. An anchor outside a window opens nothing.
    void showFromView(View *anchor, double width = 0, double arrowOffsetScale = 0.5);
    void dismiss();

    bool isShowing() const { return !isHidden() && parentWidget() != nullptr; }
    Direction direction() const { return direction_; }
    // In window coordinates, while showing.
    QRectF listFrame() const;
    QPointF arrowTip() const { return arrowTip_; }
    // The titles of the rows at the last opening.
    QStringList rowTitles() const;

private:
    class Chrome;

    void close(int row);

    TableView *tableView_ = nullptr;
    Chrome *chrome_ = nullptr;
    View *card_ = nullptr;
    EdgeInsets contentInsets_;
    double screenMargin_ = 10;
    Direction direction_ = Direction::Below;
    Direction preferredDirection_ = Direction::Below;
    QPointF arrowTip_;
    int rowCount_ = 0;
};

}  // namespace platform
