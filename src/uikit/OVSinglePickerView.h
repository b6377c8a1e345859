#pragma once

#include "customers/OVCustomerEditCellModel.h"
#include "uikit/PickerPanel.h"

#include <QStringList>
#include <functional>
#include <memory>

namespace platform {
class Button;
class PickerView;
}  // namespace platform

// A bottom panel for choosing one title of a list with a "确定" button. When the current row lies
// outside the list (emptied or shortened), nothing is handed back.
class OVSinglePickerView : public PickerPanel {
    Q_OBJECT
public:
    using RowBlock = std::function<void(qint64 index, const QString &title)>;
    using DoneBlock = std::function<void(qint64 index, const QString &title,
                                         const std::shared_ptr<OVCustomerEditCellModel> &editItem)>;

    OVSinglePickerView(const QRectF &frame, const QStringList &dataSource, QWidget *parent = nullptr);

    QStringList dataSource;
    qint64 currentIndex = 0;
    std::shared_ptr<OVCustomerEditCellModel> editItem;
    // The user settled the wheel on a row.
    RowBlock didSelectingPickerBlock;
    // A touch on the dimmed area hid the panel.
    RowBlock didSelectedPickerBlock;
    // "确定" was pressed.
    DoneBlock didClickDoneBlock;

    QColor bgColor() const { return bgColor_; }
    void setBgColor(const QColor &color);

    platform::View *topView() const { return panelBar(); }
    platform::PickerView *pickerView = nullptr;
    platform::Button *doneButton = nullptr;

    // Keeps currentIndex as it was.
    void configDataSource(const QStringList &titles);
    // Ignored for an index outside the list.
    void positeSelectWithIndex(qint64 index);
    void showPickerView();
    void hidePickerView();
    void didClickDoneBtn();

protected:
    void dimmedAreaTouched() override;

private:
    void createUI();
    bool hasCurrentRow() const { return quint64(currentIndex) < quint64(dataSource.size()); }

    QColor bgColor_;
};
