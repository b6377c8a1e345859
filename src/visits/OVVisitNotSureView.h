#pragma once

#include "platform/ui/View.h"

#include <QPointer>

class OVVisitNoteView;
class OVVisitOptionView;

// The survey's form for "不确定": why the homeowner is not sure, and the note.
class OVVisitNotSureView : public platform::View {
    Q_OBJECT
public:
    explicit OVVisitNotSureView(QWidget *parent = nullptr);

    // The reason back to "未接听"; the note and its SMS text cleared.
    void resetDataDisplay();

    QSizeF intrinsicContentSize() const override;
    QSizeF sizeThatFits(const QSizeF &size) const override;

    QPointer<OVVisitOptionView> reasonOptionView;
    QPointer<OVVisitNoteView> noteView;

private:
    void setupViews();
};
