#pragma once

#include "customers/OVCustomerModel.h"
#include "platform/ui/ViewController.h"

#include <QList>
#include <QPointer>

namespace platform {
class TableView;
}

// "不参加业主": the homeowners of a fair who said they will not attend, 30 a page, each with a call
// button.
class OVUnAttendController : public platform::ViewController {
    Q_OBJECT
public:
    explicit OVUnAttendController(const QString &fairId, QObject *parent = nullptr);

    void loadData();
    void loadMoreData();

    const QString fairId;
    qint64 curIndexPage = 1;
    qint64 pageSize = 30;
    QList<OVCustomerModel> customers;
    QPointer<platform::TableView> aTableView;

protected:
    void viewDidLoad() override;

private:
    void setupTableView();
    void requestPage(qint64 page);
    void callCustomer(int row);

    // Bumped by every page 1: a page reply of an older list is stale and only ends the loading state.
    quint64 generation_ = 0;
};
