#pragma once

#include "customers/OVActivityListModel.h"
#include "customers/OVCustomerInputModel.h"
#include "customers/OVCustomerModel.h"
#include "platform/net/RequestOwner.h"
#include "platform/ui/PopoverList.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "uikit/HLPagedList.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <memory>
#include <optional>

// "我的业主管理": the signed-in staff member's homeowners of one fair, page by page, narrowed to a
// ticket number when one is typed or scanned. Each row's "操作" leads to the homeowner's maintenance;
// "+" opens the new-homeowner form.
class OVMyCustomerVC : public platform::ViewController {
    Q_OBJECT
public:
    explicit OVMyCustomerVC(QObject *parent = nullptr);

    QPointer<platform::TableView> topTableView;
    QPointer<platform::TableView> bottomTableView;
    QList<std::shared_ptr<OVCustomerInputModel>> topDataSource;
    QList<OVCustomerModel> bottomDataSource;
    // The pages of the search on screen; a page is full at the reply's page_size.
    HLPagedList *paging = nullptr;
    std::shared_ptr<OVCustomerInputModel> ovTicketListItem;  // the fair row
    std::shared_ptr<OVCustomerInputModel> ovTicketItem;      // the ticket-number row
    QPointer<platform::PopoverList> optionSelectView;
    QList<OVActivityListModel> optionDataSource;
    QPointer<platform::PopoverList> operateCustomerView;
    QStringList operateCustomerDataSource;
    std::optional<OVCustomerModel> operateCustomer;

    void addCustomerHandle();
    void didClickActivityListBtn();
    void didClickSannerBtn();
    void showOptionView(const QList<OVActivityListModel> &list);
    void animateCellWithNormal(bool normal);
    void requestForActivityListWithShowHud(bool showHud, bool isAutoSearch);
    // false: a new search from page 1 with the rows' fair and number; true: the next page of that search.
    void startSearchListWithIsAdd(bool isAdd);
    void showOptionViewForOperateCustomer(int index);
    void operateCustomerForCustomerEidt();

protected:
    void viewDidLoad() override;

private:
    void configNavigationItem();
    void createUI();
    void createTopTable();
    void createBottomTable();
    void initData();
    void autoLoadData();
    void chooseFair(const OVActivityListModel &fair);
    void newSearch();
    void runRowAction(const QString &methodS);
    void defaultCell();
    void operateCustomerDefaultCell();
    platform::TableViewCell *topCell(platform::TableView *table, platform::IndexPath path);
    platform::net::TaskPtr requestPage(const HLPagedList::Page &page);

    // The fair and ticket number of the search whose rows are shown; the next pages keep to them.
    QString searchFairId_;
    QString searchTicketNo_;
    platform::net::RequestOwner requests_{this};
};
