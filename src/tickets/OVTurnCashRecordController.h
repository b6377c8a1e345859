#pragma once

#include "customers/OVActivityListModel.h"
#include "platform/ui/ViewController.h"
#include "tickets/OVTurnCashRecordItem.h"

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
    // The page the next request asks for.
    int currentPage = 1;
    bool isTopMenuShow = false;

    platform::View *topView = nullptr;
    platform::Label *topLabel = nullptr;
    platform::ImageView *topIndictorView = nullptr;
    platform::View *topMenuContainerView = nullptr;
    platform::TableView *topMenuTableView = nullptr;
    platform::TableView *tableView = nullptr;
    platform::View *bottomView = nullptr;
    platform::Label *bottomSumLabel = nullptr;

    void autoLoadData();
    void requestForActivityListWithShowHud(bool showHud);
    void setupCurrentActivityInfo(const OVActivityListModel &fair);
    // add NO asks for a first page that replaces the list, YES for the next page.
    void reqForDataList(bool add);
    void didTapTopView();

protected:
    void viewDidLoad() override;

private:
    void createUI();
    void createTopView();
    void createBottomView();
    void createTableView();
    void createTopMenu();
    void pageArrived(const QJsonObject &reply, bool add);
    void pageFailed(const QString &message);
    void isShowTableViewFooterView(bool more);
    void endRefreshing();
    void showTotal(const QString &total);
    void didSelectActivity(int row);

    // A first page (another fair, a refresh) starts a new generation; replies of older ones only end the
    // refresh state, so a late page can never mix into another fair's list.
    quint64 generation_ = 0;
};
