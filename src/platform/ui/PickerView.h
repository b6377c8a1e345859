#pragma once

#include "platform/ui/View.h"

#include <functional>
#include <vector>

namespace platform {

class PickerView;

// How many wheels and rows. Both hooks are optional: one wheel, no rows.
struct PickerViewDataSource {
    std::function<int(PickerView *)> numberOfComponents;
    std::function<int(PickerView *, int component)> numberOfRows;
};

// Titles, sizes and what the user chose. Every hook is optional.
struct PickerViewDelegate {
    std::function<QString(PickerView *, int row, int component)> titleForRow;
    // Runs each time the user settles a wheel on a row (not for selectRow() from code).
    std::function<void(PickerView *, int row, int component)> didSelectRow;
    std::function<double(PickerView *, int component)> rowHeight;
    std::function<double(PickerView *, int component)> widthForComponent;
};

// Wheels of rows side by side; the row in the middle band is each wheel's selected row. A drag turns
// a wheel and lets it settle on the nearest row; a tap on a row above or below the band turns to it;
// the mouse wheel turns one row a notch.
class PickerView : public View {
    Q_OBJECT
public:
    static constexpr double kDefaultRowHeight = 32;

    explicit PickerView(QWidget *parent = nullptr);
    explicit PickerView(const QRectF &frame, QWidget *parent = nullptr);

    PickerViewDataSource dataSource;
    PickerViewDelegate delegate;

    int numberOfComponents() const { return int(wheels_.size()); }
    int numberOfRows(int component) const;
    void reloadAllComponents();
    void reloadComponent(int component);

    // -1 for a wheel without rows.
    int selectedRow(int component) const;
    // From code: the delegate is not told; a row out of range is ignored.
    void selectRow(int row, int component, bool animated = false);

    bool showsSelectionIndicator() const { return showsSelectionIndicator_; }
    void setShowsSelectionIndicator(bool shows);

    // Where a wheel lies and where its rows pass, in the picker's coordinates.
    QRectF rectForComponent(int component) const;
    double rowHeight(int component) const;
    QRectF selectionBand(int component) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void layoutSubviews() override;

private:
    struct Wheel {
        int rows = 0;
        int selected = -1;
        double position = 0;  // the row at the band's centre, fractional while turning
    };
    // The wheels are asked for on first use, as a table loads on its first layout.
    void loadIfNeeded();
    int componentAt(const QPointF &point) const;
    void settle(int component, int row);
    QString title(int row, int component);

    std::vector<Wheel> wheels_;
    bool loaded_ = false;
    bool showsSelectionIndicator_ = true;
    int turning_ = -1;
    bool dragged_ = false;
    QPointF pressPoint_;
    double pressPosition_ = 0;
};

}  // namespace platform
