#pragma once

#include "platform/foundation/SubmitGuard.h"
#include "platform/net/RequestOwner.h"
#include "platform/ui/ViewController.h"

#include <QList>
#include <QStringList>

namespace platform {
class TableView;
}

// The settings list, titled "设置": who is signed in, the list of one's homeowners, the password change,
// the check for a newer version and sign-out. Its texts are built once, when it loads.
class OVSetMainVC : public platform::ViewController {
    Q_OBJECT
public:
    explicit OVSetMainVC(QObject *parent = nullptr);

    void existAccount();

    platform::TableView *mTableView = nullptr;
    // Five sections of one row each.
    QList<QStringList> dataSource;

protected:
    void viewDidLoad() override;

private:
    void createUI();
    void didSelectSection(int section);
    void checkNewVersion();
    void confirmSignOut();

    platform::SubmitGuard signingOut_;
    platform::net::RequestOwner requests_{this};
};
