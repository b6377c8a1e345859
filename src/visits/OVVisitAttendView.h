#pragma once

#include "platform/ui/View.h"

#include <QPointer>

class OVVisitNoteView;
class OVVisitOptionView;

// The survey's form for "参加": time, party size, transport, the bus line (only for the bus) and the
// note.
class OVVisitAttendView : public platform::View {
    Q_OBJECT
public:
    explicit OVVisitAttendView(QWidget *parent = nullptr);

    // Shows the bus-line row (50 points) or hides it (0 points); the note follows under it.
    void updateBusLineDisplay(bool show);
    // Clears the four rows in order, then the note. The bus-line row keeps its visibility: whoever
    // watches the transport decides it.
    void resetDataDisplay();

    QSizeF intrinsicContentSize() const override;
    QSizeF sizeThatFits(const QSizeF &size) const override;

    QPointer<OVVisitOptionView> attendTimeView;
    QPointer<OVVisitOptionView> attendCountView;
    QPointer<OVVisitOptionView> trafficView;
    QPointer<OVVisitOptionView> busLineView;
    QPointer<OVVisitNoteView> noteView;

private:
    void setupViews();
    OVVisitOptionView *addRow(const QString &title, const platform::Anchor &top, double topOffset);
    void placeBusLineAndNote();
    double busLineHeight() const;
};
