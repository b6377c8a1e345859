/*
 * Keeps one local date and mirrors it into a PickerView whose columns depend on the mode. The
 * picker's data-source and delegate closures call fields(), rowCount() and title() when asked, so
 * every change to mode, range, locale or date ends in showDate(), which reloads the columns and
 * selects date_'s rows. When the user settles a wheel, wheelSettled() reads all columns back into
 * a date and clamps it to the range. It then selects the rows again, so a wheel turned past a
 * limit turns back, and calls valueChanged only if the date differs.
 */
#include "platform/ui/DatePicker.h"

#include "platform/foundation/Scheduler.h"
#include "platform/ui/PickerView.h"

#include <algorithm>

namespace platform {

DatePicker::DatePicker(QWidget *parent) : View(parent), date_(Clock::currentDateTime()) {
    picker_ = new PickerView(this);
    picker_->dataSource.numberOfComponents = [this](PickerView *) { return int(fields().size()); };
    picker_->dataSource.numberOfRows = [this](PickerView *, int component) {
        return rowCount(fields()[size_t(component)]);
    };
    picker_->delegate.titleForRow = [this](PickerView *, int row, int component) {
        return title(fields()[size_t(component)], row);
    };
    // Row and column are ignored, because the whole date is rebuilt from every wheel.
    picker_->delegate.didSelectRow = [this](PickerView *, int, int) { wheelSettled(); };
    showDate();
}

DatePicker::DatePicker(const QRectF &frame, QWidget *parent) : DatePicker(parent) {
    setFrame(frame);
}

void DatePicker::layoutSubviews() {
    View::layoutSubviews();
    picker_->setFrame(bounds());
}

void DatePicker::setDatePickerMode(Mode mode) {
    mode_ = mode;
    showDate();
}

// Clamps and redraws but never calls valueChanged; only a wheel turn does.
void DatePicker::setDate(const QDateTime &date, bool) {
    date_ = withinRange(date);
    showDate();
}

void DatePicker::setMinimumDate(const std::optional<QDateTime> &date) {
    minimumDate_ = date;
    // Reapplying the current date clamps it into the new range and reloads the Year and DayOfRange
    // counts, which depend on the range.
    setDate(date_);
}

void DatePicker::setMaximumDate(const std::optional<QDateTime> &date) {
    maximumDate_ = date;
    setDate(date_);
}

void DatePicker::setLocale(const QLocale &locale) {
    locale_ = locale;
    picker_->reloadAllComponents();
}

std::vector<DatePicker::Field> DatePicker::fields() const {
    switch (mode_) {
        case Mode::Time:
            return {Field::Hour, Field::Minute};
        case Mode::Date:
            return {Field::Year, Field::Month, Field::Day};
        case Mode::DateAndTime:
            // Date and time mode has one row per day of the whole range instead of year, month and
            // day columns.
            return {Field::DayOfRange, Field::Hour, Field::Minute};
    }
    return {};
}

QDateTime DatePicker::earliest() const {
    // Limits are converted to local time, so the comparisons and wheel rows use the device's zone.
    return minimumDate_ ? minimumDate_->toLocalTime() : QDateTime(QDate(1900, 1, 1), QTime(0, 0));
}

QDateTime DatePicker::latest() const {
    return maximumDate_ ? maximumDate_->toLocalTime() : QDateTime(QDate(2100, 12, 31), QTime(23, 59, 59));
}

QDateTime DatePicker::withinRange(const QDateTime &date) const {
    // An invalid date becomes the current time before clamping.
    const QDateTime local = date.isValid() ? date.toLocalTime() : Clock::currentDateTime();
    if (local < earliest()) return earliest();
    if (local > latest()) return latest();
    return local;
}

int DatePicker::rowCount(Field field) const {
    switch (field) {
        case Field::Year:
            // Example: 1900 to 2100 gives 201 rows.
            return latest().date().year() - earliest().date().year() + 1;
        case Field::Month:
            return 12;
        case Field::Day:
            // The day count follows date_'s month, so showDate's reload after a month change
            // updates it.
            return date_.date().daysInMonth();
        case Field::DayOfRange:
            // Example: a range from the 1st to the 3rd of a month gives 3 rows.
            return int(earliest().date().daysTo(latest().date())) + 1;
        case Field::Hour:
            return 24;
        case Field::Minute:
            return 60;
    }
    return 0;
}

QString DatePicker::title(Field field, int row) const {
    const bool chinese = locale_.language() == QLocale::Chinese;
    switch (field) {
        case Field::Year: {
            const QString year = QString::number(earliest().date().year() + row);
            return chinese ? year + u'年' : year;
        }
        case Field::Month:
            return locale_.standaloneMonthName(row + 1, QLocale::ShortFormat);
        case Field::Day:
            return chinese ? QString::number(row + 1) + u'日' : QString::number(row + 1);
        case Field::DayOfRange: {
            const QDate day = earliest().date().addDays(row);
            // Compared with the clock each time a title is asked for, so "Today" follows the
            // current date.
            if (day == Clock::currentDateTime().date())
                return chinese ? QStringLiteral(u"今天") : QStringLiteral("Today");
            return locale_.toString(day,
                                    chinese ? QStringLiteral(u"M月d日 ddd") : QStringLiteral("ddd MMM d"));
        }
        case Field::Hour:
        case Field::Minute:
            // Zero-padded to two digits, so row 7 reads "07".
            return QStringLiteral("%1").arg(row, 2, 10, QLatin1Char('0'));
    }
    return {};
}

int DatePicker::rowOf(Field field, const QDateTime &date) const {
    switch (field) {
        case Field::Year:
            // Rows count from the earliest year. Example: 2019 with the 1900 default is row 119.
            return date.date().year() - earliest().date().year();
        case Field::Month:
            return date.date().month() - 1;
        case Field::Day:
            return date.date().day() - 1;
        case Field::DayOfRange:
            return int(earliest().date().daysTo(date.date()));
        case Field::Hour:
            return date.time().hour();
        case Field::Minute:
            return date.time().minute();
    }
    return 0;
}

int DatePicker::wheelRow(Field field) const {
    const std::vector<Field> shown = fields();
    const auto at = std::find(shown.begin(), shown.end(), field);
    // Columns are found by their position in fields(); a field not shown takes its value from
    // date_.
    return at == shown.end() ? rowOf(field, date_) : picker_->selectedRow(int(at - shown.begin()));
}

QDateTime DatePicker::dateFromWheels() const {
    QDate day = date_.date();
    QTime time = date_.time();
    switch (mode_) {
        case Mode::Date: {
            const int year = earliest().date().year() + wheelRow(Field::Year);
            const int month = wheelRow(Field::Month) + 1;
            // The 31st turned to a shorter month becomes that month's last day.
            day = QDate(year, month, std::min(wheelRow(Field::Day) + 1, QDate(year, month, 1).daysInMonth()));
            break;
        }
        case Mode::DateAndTime:
            day = earliest().date().addDays(wheelRow(Field::DayOfRange));
            [[fallthrough]];
        case Mode::Time:
            // Seconds and milliseconds come from date_, since no wheel holds them.
            time = QTime(wheelRow(Field::Hour), wheelRow(Field::Minute), time.second(), time.msec());
            break;
    }
    // In time mode the day stays date_'s own.
    return QDateTime(day, time);
}

void DatePicker::showDate() {
    picker_->reloadAllComponents();
    const std::vector<Field> shown = fields();
    // Column c shows fields()[c], so the column index is the field's position.
    for (size_t c = 0; c < shown.size(); ++c) picker_->selectRow(rowOf(shown[c], date_), int(c));
}

void DatePicker::wheelSettled() {
    const QDateTime before = date_;
    // The date is clamped before showDate, so wheels that rest past a limit are moved back to it.
    date_ = withinRange(dateFromWheels());
    showDate();
    if (date_ != before && valueChanged) valueChanged(this);
}

}  // namespace platform
