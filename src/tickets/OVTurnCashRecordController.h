#pragma once

#include "customers/OVActivityListModel.h"
#include "platform/net/RequestOwner.h"
#include "platform/ui/ViewController.h"
#include "tickets/OVTurnCashRecordItem.h"
#include "uikit/HLPagedList.h"

#include <QList>

namespace platform {
class ImageView;
class Label;
class TableView;
}  // namespace platform

// "转现列表": the ticket balances paid out in cash at one fair, 30 to a page, with the fair's total at the
// bottom. The fair comes from the cached limited fair list, and a drop-down under the fair bar switches it.
class OVTurnCashRecordController : public platform::ViewController {
    Q_OBJECT
public:
    static constexpr int kRowCount = 30;

    explicit OVTurnCashRecordController(QObject *parent = nullptr);

    OVActivityListModel activityItem;
    QList<OVActivityListModel> activityList;
    QList<OVTurnCashRecordItem> dataList;
    bool isTopMenuShow = false;

    platform::View *topView = nullptr;
    platform::Label *topLabel = nullptr;
    platform::ImageView *topIndictorView = nullptr;
    platform::View *topMenuContainerView = nullptr;
    platform::TableView *topMenuTableView = nullptr;
    platform::TableView *tableView = nullptr;
    platform::View *bottomView = nullptr;
    platform::Label *bottomSumLabel = nullptr;
    HLPagedList *paging = nullptr;  // the chosen fair's records

    void autoLoadData();
    void requestForActivityListWithShowHud(bool showHud);
    void setupCurrentActivityInfo(const OVActivityListModel &fair);
    platform::net::TaskPtr reqForDataList(const HLPagedList::Page &page);
    void didTapTopView();

protected:
    void viewDidLoad() override;

private:
    void createUI();
    void createTopView();
    void createBottomView();
    void createTableView();
    void createTopMenu();
    // Takes a page of records and the fair's total that comes with every page.
    qsizetype takePage(const QJsonObject &reply, bool add);
    void showTotal(const QString &total);
    void didSelectActivity(int row);
    platform::net::RequestOwner requests_{this};
};
