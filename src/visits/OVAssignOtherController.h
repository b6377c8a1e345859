#pragma once

#include "platform/foundation/SubmitGuard.h"
#include "platform/net/RequestOwner.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/ViewController.h"
#include "visits/OVAssignMember.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <memory>

namespace platform {
class TableView;
class TextField;
}  // namespace platform

// "分配其他人": the colleagues one has allowed to call back one's homeowners of a fair. Lists them, adds
// one by staff number and removes one.
class OVAssignOtherController : public platform::ViewController {
    Q_OBJECT
public:
    explicit OVAssignOtherController(const QString &fairId, QObject *parent = nullptr);

    // On load and on each pull.
    void loadPatchedMembers();
    void addClicked();
    void deleteMemberForIndexpath(platform::IndexPath indexPath);

    QString fairId;
    QPointer<platform::TextField> searchField;
    QPointer<platform::TableView> aTableView;
    // In list order. Each row is its own object: a delete removes the row that was tapped even when
    // entries share an id or lack one, and wherever the row has moved by the time the reply comes.
    QList<std::shared_ptr<const OVAssignMember>> members;

protected:
    void viewDidLoad() override;

private:
    void setupViews();
    void setupTable();
    void showFailure(const QString &message);
    // The colleague is in the list already: the same sharing record, or the same staff number.
    bool lists(const OVAssignMember &colleague) const;
    // Adding and removing colleagues: one change at a time.
    platform::SubmitGuard changing_;
    platform::net::RequestOwner requests_{this};
};
