#pragma once

#include "platform/foundation/SubmitGuard.h"
#include "platform/net/RequestOwner.h"
#include "platform/ui/ViewController.h"

#include <QPointer>
#include <QStringList>

namespace platform {
class Button;
class TableView;
}  // namespace platform

// The card that records the traffic source of a ticket made from a phone number: one of the notes the
// server offers, posted with the ticket. It closes itself after a successful post; once a post has
// failed it also offers "取消", so the staff member is never held by a server that keeps refusing.
class HLInputAlertController : public platform::ViewController {
    Q_OBJECT
public:
    explicit HLInputAlertController(QObject *parent = nullptr);

    // Over the full screen: the redemption screen stays visible beneath the backdrop.
    platform::ModalPresentationStyle modalPresentationStyle() const override;

    QStringList duijiangNoteList;
    QString fairIds;
    QString ticketNum;
    QString titleText;  // the chosen note; null until a row is tapped

    void doneBtnClicked();
    void cancelBtnClicked();
    void reqForJieJiangData();

    platform::View *cardView = nullptr;
    platform::TableView *listTableView = nullptr;
    QPointer<platform::Button> doneBtn;
    QPointer<platform::Button> cancelBtn;

protected:
    void viewDidLoad() override;

private:
    void createUI();
    void createTable();
    void placeButtons(bool withCancel);
    double rowsHeight() const;
    static double roomForTable();
    void postFailed(const QString &message);

    platform::SubmitGuard saving_;
    platform::net::RequestOwner requests_{this};
};
