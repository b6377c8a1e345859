#pragma once

#include "platform/foundation/SubmitGuard.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/ViewController.h"
#include "visits/OVAssignMember.h"

#include <QList>
#include <QPointer>
#include <QString>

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
    // In list order.
    QList<OVAssignMember> members;

protected:
    void viewDidLoad() override;

private:
    void setupViews();
    void setupTable();
    void showFailure(const QString &message);
    // Adding and removing colleagues: one change at a time.
    platform::SubmitGuard changing_;
};
