#pragma once

#include "customers/OVCustomerModel.h"
#include "platform/net/RequestOwner.h"
#include "platform/ui/ViewController.h"
#include "uikit/HLPagedList.h"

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
    QList<OVCustomerModel> customers;
    QPointer<platform::TableView> aTableView;
    HLPagedList *paging = nullptr;

protected:
    void viewDidLoad() override;

private:
    void setupTableView();
    platform::net::TaskPtr requestPage(const HLPagedList::Page &page);
    void callCustomer(int row);
    platform::net::RequestOwner requests_{this};
};
