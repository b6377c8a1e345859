#pragma once

#include "platform/ui/View.h"

#include <QPointer>
#include <QString>

class PlaceholderTextView;
namespace platform {
class Label;
}

// The note of a survey answer, with the SMS text that goes with the answer in a box under it. Its height
// follows the SMS text.
class OVVisitNoteView : public platform::View {
    Q_OBJECT
public:
    explicit OVVisitNoteView(QWidget *parent = nullptr);

    // The typed note, straight from the text view; empty, never null, when nothing is typed.
    QString remark() const;

    // Shows the SMS text (null empties it) and resizes the box to it at once.
    void setExtendInfo(const QString &text);
    // Clears the note and the SMS text.
    void resetDataDisplay();

    // A note box in the look of the call-back forms, with the "回访备注" placeholder.
    static PlaceholderTextView *makeRemarkView();

    QSizeF intrinsicContentSize() const override;
    QSizeF sizeThatFits(const QSizeF &size) const override;

    QPointer<PlaceholderTextView> remarkView;
    QPointer<platform::Label> smsLabel;
    QPointer<platform::View> smsBox;

private:
    void setupViews();
};
