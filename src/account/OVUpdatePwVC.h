#pragma once

#include "platform/foundation/SubmitGuard.h"
#include "platform/net/RequestOwner.h"
#include "platform/ui/ViewController.h"

#include <QPointer>
#include <QStringList>

class OVTextInputCell;

namespace platform {
class TableView;
class TableViewCell;
}  // namespace platform

// Replaces the password: old, new and confirmation, checked here and sent hashed. From sign-in
// (fromType 0) it returns to the login screen; from settings (1) it signs the user out.
class OVUpdatePwVC : public platform::ViewController {
    Q_OBJECT
public:
    explicit OVUpdatePwVC(QObject *parent = nullptr);

    void configNavigationItem();
    void createUI();
    void didTapView();
    void doneHandle();
    platform::ModalPresentationStyle modalPresentationStyle() const override;

    platform::TableView *mTableView = nullptr;
    QList<QStringList> dataSource;
    QList<QStringList> placeholderArray;
    QPointer<OVTextInputCell> oldPassCell;
    QPointer<OVTextInputCell> passCell;
    QPointer<OVTextInputCell> surePassCell;
    quint64 fromType = 0;

protected:
    void viewDidLoad() override;

private:
    platform::View *headerView(int section) const;
    platform::TableViewCell *cellForRow(int section, int row);

    // "确定" changes the password once per answer.
    platform::SubmitGuard resetting_;
    platform::net::RequestOwner requests_{this};
};
