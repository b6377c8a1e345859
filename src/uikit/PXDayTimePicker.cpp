/*
 * Drives a date picker inside the shared bottom panel in one of three flows chosen by pickerType:
 * a date, a time of day, or a date and then a time over two presses. awaitsHour_ sends each press
 * of the bar's right button either to the date step or to finishing. Finishing formats the
 * picker's value into selectTimeStr and hands it to the done block, together with the epoch
 * seconds and editModel. Showing a type-2 panel again restarts it at the date step, and hiding
 * clears selectTimeStr once the slide ends.
 */
#include "uikit/PXDayTimePicker.h"

#include "platform/foundation/Json.h"
#include "platform/foundation/Scheduler.h"
#include "platform/ui/Button.h"
#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "uikit/HLDateHelper.h"
#include "uikit/OVDateHelper.h"

using platform::ConstraintMaker;

namespace {

// The separators decide how the default text is parsed. "-" alone gives type 1, ":" alone gives
// type 3, and both give type 0, so "10:30" is parsed as type 3. Text with neither separator, or
// text that fails to parse, opens on now.
QDateTime initialDate(const QString &defaultTimeS) {
    const QDateTime now = platform::Clock::currentDateTime();
    const bool hasDay = defaultTimeS.contains(u'-'), hasTime = defaultTimeS.contains(u':');
    if (!hasDay && !hasTime) return now;
    const qint64 type = !hasDay ? 3 : !hasTime ? 1 : 0;
    const std::optional<QDateTime> date = OVDateHelper::helperForDateWithTimeS(defaultTimeS, type);
    if (!date) return now;
    // A time alone opens on today at that time.
    return type == 3 ? QDateTime(now.date(), date->time()) : *date;
}

}  // namespace

PXDayTimePicker::PXDayTimePicker(const QRectF &frame, qint32 datePickerType, const QString &defaultTimeS,
                                 QWidget *parent)
    : PickerPanel(frame, parent), pickerType(datePickerType), defaultTimeS(defaultTimeS) {
    createUI();
}

void PXDayTimePicker::createUI() {
    pickerView = new platform::DatePicker();
    // Labels the picker's wheels in Chinese.
    pickerView->setLocale(QLocale(QLocale::Chinese, QLocale::China));
    setupPanel(pickerView);

    timeLabel = new platform::Label(QStringLiteral("选择日期"), topView());
    timeLabel->setFrame(QRectF(10, 0, 180, 40));
    timeLabel->setFont(platform::Font::system(16));
    timeLabel->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    rightBtn = new platform::Button(platform::Button::Type::System, topView());
    rightBtn->setTitleColor(Qt::black);
    rightBtn->titleLabel()->setFont(platform::Font::system(16));
    rightBtn->setContentHorizontalAlignment(platform::Button::ContentHorizontalAlignment::Right);
    ConstraintMaker::make(rightBtn)
        .top(topView()->anchors().top)
        .bottom(topView()->anchors().bottom)
        .right(topView()->anchors().right, -12)
        .width(80);
    // One button serves both steps; the flag is read at the moment of the press, not when the
    // connection is made.
    connect(rightBtn, &platform::Button::touchUpInside, this,
            [this] { awaitsHour_ ? didClickSelectHour() : didClickSelectDone(); });

    pickerView->setDate(initialDate(defaultTimeS));
    // Type 1 shows times, while 0, 2 and any other value show dates. Type 2 is then set to its
    // date step again by startDateStep.
    pickerView->setDatePickerMode(pickerType == 1 ? platform::DatePicker::Mode::Time
                                                  : platform::DatePicker::Mode::Date);
    if (pickerType == 2) {
        startDateStep();
    } else {
        // Any type other than 0, 1 and 2 gets "确定" and finishes with an empty text, through the
        // default case below.
        rightBtn->setTitle(pickerType == 0 || pickerType == 1 ? QStringLiteral("完成")
                                                              : QStringLiteral("确定"));
    }
}

void PXDayTimePicker::startDateStep() {
    selectedDay_.clear();
    awaitsHour_ = true;
    pickerView->setDatePickerMode(platform::DatePicker::Mode::Date);
    rightBtn->setTitle(QStringLiteral("下一步"));
}

void PXDayTimePicker::didClickSelectHour() {
    // The day is kept as yyyy-MM-dd (for example 2019-05-01) and later joined with HH:mm to give
    // "2019-05-01 10:30". Between the two steps, selectTimeStr holds the day alone.
    selectedDay_ = QLocale::system().toString(pickerView->date(), QStringLiteral("yyyy-MM-dd"));
    selectTimeStr = selectedDay_;
    awaitsHour_ = false;
    pickerView->setDatePickerMode(platform::DatePicker::Mode::Time);
    rightBtn->setTitle(QStringLiteral("完成"));
}

void PXDayTimePicker::didClickSelectDone() {
    const QLocale chinese = HLDateHelper::chineseLocale();
    const QDateTime date = pickerView->date();
    switch (pickerType) {
        case 0:
            selectTimeStr = chinese.toString(date, QStringLiteral("yyyy-MM-dd"));
            break;
        case 1:
            selectTimeStr = chinese.toString(date, QStringLiteral("HH:mm"));
            break;
        case 2:
            // For type 2 only the time of the picker's value is used; its date part is taken from
            // the day kept at the first step.
            selectTimeStr = selectedDay_ + u' ' + chinese.toString(date, QStringLiteral("HH:mm"));
            break;
        default:
            selectTimeStr.clear();
            break;
    }
    // The seconds come from the picker's full value, written as decimal text, not from
    // selectTimeStr.
    if (didSelectDateDoneBlock)
        didSelectDateDoneBlock(pickerType, selectTimeStr, QString::number(date.toSecsSinceEpoch()),
                               editModel);
}

void PXDayTimePicker::showDayPickerView(bool) {
    if (pickerType == 2) startDateStep();
    showPanel();
}

void PXDayTimePicker::hideDayPickerView(bool) {
    // Cleared only once the slide has finished, so the text can still be read while the panel goes
    // down.
    hidePanel([this] { selectTimeStr.clear(); });
}

void PXDayTimePicker::refreshDefaultTime(const QString &timeS) {
    defaultTimeS = timeS;
    // This text is read as seconds, not in the date format the constructor parses. A value of zero
    // or below, such as "0" or "-5", shows now.
    const qint64 seconds = platform::longLongValue(timeS);
    pickerView->setDate(seconds > 0 ? QDateTime::fromSecsSinceEpoch(seconds)
                                    : platform::Clock::currentDateTime());
}

void PXDayTimePicker::dimmedAreaTouched() {
    // A touch outside the bar and the picker hides the panel without calling the done block.
    hideDayPickerView();
}
