#pragma once

#include "customers/OVCustomerEditCellModel.h"
#include "uikit/PickerPanel.h"

#include <functional>
#include <memory>

namespace platform {
class Button;
class DatePicker;
class Label;
}  // namespace platform

// A bottom panel for a date (type 0), a time of day (1) or a date then a time (2), handing the
// choice back as a text and as seconds since 1970 with the form row it was opened for.
class PXDayTimePicker : public PickerPanel {
    Q_OBJECT
public:
    using DoneBlock =
        std::function<void(qint32 pickerType, const QString &selectTimeStr, const QString &seconds,
                           const std::shared_ptr<OVCustomerEditCellModel> &editModel)>;

    // The default text is a date and/or time ("2019-05-01", "10:30", "2019-05-01 10:30"); otherwise now.
    PXDayTimePicker(const QRectF &frame, qint32 datePickerType, const QString &defaultTimeS,
                    QWidget *parent = nullptr);

    qint32 pickerType = 0;
    QString defaultTimeS;
    // The text of the choice; empty after creation and after every hiding.
    QString selectTimeStr;
    std::shared_ptr<OVCustomerEditCellModel> editModel;
    DoneBlock didSelectDateDoneBlock;

    platform::View *topView() const { return panelBar(); }
    platform::DatePicker *pickerView = nullptr;
    platform::Label *timeLabel = nullptr;
    platform::Button *rightBtn = nullptr;

    // The first step of type 2: keeps the date and turns the picker to the time of day.
    void didClickSelectHour();
    void didClickSelectDone();
    // A type-2 panel starts again on its date step.
    void showDayPickerView(bool animated = true);
    void hideDayPickerView(bool animated = true);
    // A positive number of seconds since 1970 shows that moment, anything else now.
    void refreshDefaultTime(const QString &timeS);

protected:
    void dimmedAreaTouched() override;

private:
    void createUI();
    void startDateStep();

    // The date of a type-2 choice, kept so that every press of "完成" starts from it again.
    QString selectedDay_;
    bool awaitsHour_ = false;
};
