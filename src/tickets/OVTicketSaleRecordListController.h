#pragma once

#include "platform/net/RequestOwner.h"
#include "platform/ui/ViewController.h"
#include "tickets/OVTicketSaleRecordItem.h"
#include "uikit/HLPagedList.h"

#include <QList>
#include <QPointer>

namespace platform {
class TableView;
}
class OVTicketSaleRecordBottomView;

// One tab of the sale records: the tickets of one sale day (time "0": all days), 20 to a page, with the
// tab's takings in a bar at the bottom.
class OVTicketSaleRecordListController : public platform::ViewController {
    Q_OBJECT
public:
    explicit OVTicketSaleRecordListController(QObject *parent = nullptr);

    QString time;
    QList<OVTicketSaleRecordItem> dataList;
    QPointer<platform::TableView> listTableView;
    QPointer<OVTicketSaleRecordBottomView> bottomView;
    // The tab's parameters and paging.
    HLPagedList *paging = nullptr;

    platform::net::TaskPtr reqForListDataWithParamer(const HLPagedList::Page &page);
    // The first page again (nothing calls it today).
    void refreshData();

protected:
    void viewDidLoad() override;

private:
    void createUI();
    // Takes a page of records; the first page also settles the total bar.
    qsizetype takePage(const QList<OVTicketSaleRecordItem> &rows, const QString &onlineAmount,
                       const QString &cashAmount, bool isAdd);
    platform::net::RequestOwner requests_{this};
};
