#pragma once

#include "OVBaseKit/OVBaseNetWork/OVReqUti/PXNetWorking.h"
#include "platform/ui/ViewController.h"
#include "tickets/OVTicketSaleRecordItem.h"

#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QVariantMap>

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
    QVariantMap mParamers;
    QList<OVTicketSaleRecordItem> dataList;
    QPointer<platform::TableView> listTableView;
    QPointer<OVTicketSaleRecordBottomView> bottomView;

    void reqForListDataWithParamer(const QVariantMap &paramer, bool isAdd);
    // The first page again (nothing calls it today).
    void refreshData();

protected:
    void viewDidLoad() override;

private:
    void createUI();
    void pageArrived(const QJsonObject &data, bool isAdd);
    void pageFailed(const QString &message, bool isAdd);
    void isShowTableViewFooterView(bool more);
    void sizeBeforePlaceholder();
    void showRetryPlaceholder(const QString &message);

    PXNetWorking::Task task_;
    quint64 generation_ = 0;
};
