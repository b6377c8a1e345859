#pragma once

#include "platform/ui/View.h"

#include <QDateTime>
#include <QLocale>
#include <functional>
#include <optional>
#include <vector>

namespace platform {

class PickerView;

// Wheels for a date (year, month, day), a time of day (hour, minute) or both (day, hour, minute), in
// the device's time zone. The date stays between the minimum and maximum dates: a wheel turned past
// them turns back. Texts follow the locale ("2019年", "5月", "1日" in Chinese).
class DatePicker : public View {
    Q_OBJECT
public:
    enum class Mode { Time, Date, DateAndTime };

    explicit DatePicker(QWidget *parent = nullptr);
    explicit DatePicker(const QRectF &frame, QWidget *parent = nullptr);

    Mode datePickerMode() const { return mode_; }
    void setDatePickerMode(Mode mode);
    QDateTime date() const { return date_; }
    // Kept within the minimum and maximum dates; the delegate hook is not called.
    void setDate(const QDateTime &date, bool animated = false);
    std::optional<QDateTime> minimumDate() const { return minimumDate_; }
    void setMinimumDate(const std::optional<QDateTime> &date);
    std::optional<QDateTime> maximumDate() const { return maximumDate_; }
    void setMaximumDate(const std::optional<QDateTime> &date);
    QLocale locale() const { return locale_; }
    void setLocale(const QLocale &locale);

    // Runs when the user's turn of a wheel changed the date.
    std::function<void(DatePicker *)> valueChanged;

    PickerView *pickerView() const { return picker_; }

protected:
    void layoutSubviews() override;

private:
    enum class Field { Year, Month, Day, DayOfRange, Hour, Minute };

    std::vector<Field> fields() const;
    // Without a minimum or maximum, the wheels run from 1900 to the end of 2100.
    QDateTime earliest() const;
    QDateTime latest() const;
    int rowCount(Field field) const;
    QString title(Field field, int row) const;
    int rowOf(Field field, const QDateTime &date) const;
    int wheelRow(Field field) const;
    QDateTime dateFromWheels() const;
    QDateTime withinRange(const QDateTime &date) const;
    void showDate();
    void wheelSettled();

    Mode mode_ = Mode::Date;
    QDateTime date_;
    std::optional<QDateTime> minimumDate_;
    std::optional<QDateTime> maximumDate_;
    QLocale locale_;
    PickerView *picker_ = nullptr;
};

}  // namespace platform
