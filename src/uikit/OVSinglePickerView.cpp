/*
 * Builds a one-column picker on the shared bottom panel, with rows taken from dataSource each time
 * the picker reloads. Settling the wheel stores the row in currentIndex and reports it at once.
 * "确定" and a touch on the dimmed area report that same stored row later, and only while it still
 * lies inside the list.
 */
#include "uikit/OVSinglePickerView.h"

#include "platform/ui/Button.h"
#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/PickerView.h"

using platform::ConstraintMaker;

OVSinglePickerView::OVSinglePickerView(const QRectF &frame, const QStringList &dataSource, QWidget *parent)
    : PickerPanel(frame, parent), dataSource(dataSource) {
    createUI();
}

void OVSinglePickerView::createUI() {
    pickerView = new platform::PickerView();
    pickerView->setShowsSelectionIndicator(true);
    // The row count and titles are read from dataSource on every reload, so configDataSource only
    // has to call reloadAllComponents.
    pickerView->dataSource.numberOfComponents = [](platform::PickerView *) { return 1; };
    pickerView->dataSource.numberOfRows = [this](platform::PickerView *, int) {
        return int(dataSource.size());
    };
    pickerView->delegate.titleForRow = [this](platform::PickerView *, int row, int) {
        // value() gives an empty title for a row outside the list instead of failing.
        return dataSource.value(row);
    };
    pickerView->delegate.didSelectRow = [this](platform::PickerView *, int row, int) {
        // Stored before the block runs, so a block that reads currentIndex already sees the new
        // row.
        currentIndex = row;
        if (didSelectingPickerBlock) didSelectingPickerBlock(row, dataSource.value(row));
    };
    // setupPanel also slides the panel in, so the picker appears as soon as it is built.
    setupPanel(pickerView);

    doneButton = new platform::Button(platform::Button::Type::System, topView());
    doneButton->setTitle(QStringLiteral("确定"));
    doneButton->setTitleColor(Qt::black);
    doneButton->titleLabel()->setFont(platform::Font::system(16));
    doneButton->setContentHorizontalAlignment(platform::Button::ContentHorizontalAlignment::Right);
    // Fills the bar's height, 80 points wide, with its right edge 12 points in from the bar's
    // right edge.
    ConstraintMaker::make(doneButton)
        .top(topView()->anchors().top)
        .bottom(topView()->anchors().bottom)
        .right(topView()->anchors().right, -12)
        .width(80);
    connect(doneButton, &platform::Button::touchUpInside, this, &OVSinglePickerView::didClickDoneBtn);
}

void OVSinglePickerView::setBgColor(const QColor &color) {
    bgColor_ = color;
    setBackgroundColor(color);
}

void OVSinglePickerView::configDataSource(const QStringList &titles) {
    dataSource = titles;
    pickerView->reloadAllComponents();
}

void OVSinglePickerView::positeSelectWithIndex(qint64 index) {
    // The unsigned cast turns a negative index into a huge number, so one comparison rejects both
    // ends: with 3 titles, -1 and 3 are ignored and 2 is taken.
    if (quint64(index) >= quint64(dataSource.size())) return;
    currentIndex = index;
    pickerView->selectRow(int(index), 0, false);
    pickerView->reloadAllComponents();
}

void OVSinglePickerView::showPickerView() {
    showPanel();
}

void OVSinglePickerView::hidePickerView() {
    hidePanel();
}

void OVSinglePickerView::didClickDoneBtn() {
    // hasCurrentRow guards at(): if the list is cut to 2 titles while currentIndex is 4, nothing
    // is reported.
    if (didClickDoneBlock && hasCurrentRow())
        didClickDoneBlock(currentIndex, dataSource.at(currentIndex), editItem);
}

void OVSinglePickerView::dimmedAreaTouched() {
    // The slide down starts before the block runs.
    hidePickerView();
    if (didSelectedPickerBlock && hasCurrentRow())
        didSelectedPickerBlock(currentIndex, dataSource.at(currentIndex));
}
