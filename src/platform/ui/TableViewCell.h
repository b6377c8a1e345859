#pragma once

#include "platform/ui/CellPress.h"
#include "platform/ui/View.h"

#include <QPointer>

namespace platform {

class ImageView;
class Label;
class TableView;

// One row of a table: a content view that fills the row (less the accessory), with a text label, a
// detail label and an image view made on first use and laid out by the cell's style. A cell that
// leaves the screen waits in its table's reuse pool; prepareForReuse() clears it before another row
// takes it, so a row never shows what the cell showed for an earlier one.
class TableViewCell : public View {
    Q_OBJECT
public:
    // Default: image and text. Value1: detail right-aligned on the same line. Subtitle: detail below.
    enum class Style { Default, Value1, Subtitle };
    enum class SelectionStyle { None, Default };
    enum class AccessoryType { None, DisclosureIndicator, Checkmark };

    explicit TableViewCell(Style style = Style::Default, const QString &reuseIdentifier = {});
    ~TableViewCell() override;

    Style style() const { return style_; }
    QString reuseIdentifier() const { return reuseIdentifier_; }
    View *contentView() const { return contentView_; }
    Label *textLabel();
    // nullptr in the Default style, which has no detail.
    Label *detailTextLabel();
    ImageView *imageView();

    AccessoryType accessoryType() const { return accessoryType_; }
    void setAccessoryType(AccessoryType type);
    // A view of the caller's in place of the accessory mark; the cell owns it.
    View *accessoryView() const { return accessoryView_; }
    void setAccessoryView(View *view);

    SelectionStyle selectionStyle() const { return selectionStyle_; }
    void setSelectionStyle(SelectionStyle style);
    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected, bool animated = false);
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted, bool animated = false);

    // Clears the texts and image and the selection; subclasses clear their own fields too.
    virtual void prepareForReuse();

    // The table the cell shows a row of, while it does.
    TableView *tableView() const;

protected:
    void layoutSubviews() override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    friend class TableView;
    // Set by the table: the line under the row, and how far a swipe has slid the row aside.
    void setSeparator(bool visible, double leftInset, double rightInset, const QColor &color);
    void placeSeparator();
    void setSwipeOffset(double offset);
    double accessoryWidth() const;

    Style style_;
    QString reuseIdentifier_;
    View *contentView_ = nullptr;
    View *separatorView_ = nullptr;
    QPointer<Label> textLabel_;
    QPointer<Label> detailTextLabel_;
    QPointer<ImageView> imageView_;
    QPointer<View> accessoryView_;
    AccessoryType accessoryType_ = AccessoryType::None;
    SelectionStyle selectionStyle_ = SelectionStyle::Default;
    bool selected_ = false;
    bool highlighted_ = false;
    CellPress press_;
    double separatorLeft_ = 15;
    double separatorRight_ = 0;
    double swipeOffset_ = 0;
};

}  // namespace platform
