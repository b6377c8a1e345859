#pragma once

#include "platform/ui/View.h"

#include <QPointer>
#include <QString>
#include <functional>

namespace platform {
class ImageView;
class Label;
}  // namespace platform

// One labelled choice row of the survey forms: a title on the left and, in a bordered box, the chosen
// option with an arrow. Only the box takes taps.
class OVVisitOptionView : public platform::View {
    Q_OBJECT
public:
    explicit OVVisitOptionView(QWidget *parent = nullptr);

    // Straight from and to the title label.
    QString title() const;
    void setTitle(const QString &title);
    // Straight from and to the option label; null means none chosen. Every set reports
    // optionTitleChanged, the same text and null included.
    QString optionTitle() const;
    void setOptionTitle(const QString &optionTitle);

    // Runs on a tap on the box, with this row.
    std::function<void(OVVisitOptionView *)> optionTapHandle;
    void optionTaped();

    QPointer<platform::Label> titleLabel;
    QPointer<platform::Label> optionLabel;
    QPointer<platform::View> optionBox;

Q_SIGNALS:
    // The new text is read back from the label.
    void optionTitleChanged(const QString &newTitle, const QString &oldTitle);

private:
    void setupViews();
};
