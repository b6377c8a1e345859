#pragma once

#include "platform/foundation/SubmitGuard.h"
#include "platform/net/RequestOwner.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"
#include "uikit/HLPagedList.h"
#include "visits/OVBusCustomer.h"
#include "visits/OVFairItem.h"

#include <QList>
#include <QPointer>
#include <optional>

namespace platform {
class Label;
class PopoverList;
class TableView;
}  // namespace platform

// "我的业主管理": the homeowners booked on one's shuttle bus for a fair and one of its days, 30 a page,
// with their arrival; one who has not arrived is called through a virtual number.
class OVBusTransferController : public platform::ViewController, public platform::TextFieldDelegate {
    Q_OBJECT
public:
    explicit OVBusTransferController(QObject *parent = nullptr);

    void requestFairList();
    void loadData();
    void loadMoreData();
    void displayActivityListIfNeeded();
    void displayDateListIfNeeded();
    void callCustomer(const OVBusCustomer &customer);

    bool textFieldShouldBeginEditing(platform::TextField *field) override;

    // The current choice: a fair of fairItems and one of its days.
    std::optional<OVFairItem> selectedFairItem() const;
    std::optional<OVFairDateItem> selectedDateItem() const;

    QList<OVFairItem> fairItems;
    QList<OVBusCustomer> customers;
    QPointer<platform::TextField> activityField;
    QPointer<platform::TextField> dateField;
    QPointer<platform::Label> tipLabel;
    QPointer<platform::TableView> aTableView;
    HLPagedList *paging = nullptr;  // the homeowners of the chosen fair and day
    QPointer<platform::PopoverList> activityListView;
    QPointer<platform::PopoverList> dateListView;

protected:
    void viewDidLoad() override;

private:
    void setupViews();
    void setupTableView();
    platform::PopoverList *makeOptionList();
    // Makes the fair at `row` the choice with its first day (none when it has no days).
    void selectFair(qsizetype row);
    platform::net::TaskPtr requestPage(const HLPagedList::Page &page);

    // Positions in fairItems and in the chosen fair's days; -1 for none.
    qsizetype selectedFairRow_ = -1;
    qsizetype selectedDateRow_ = -1;
    // A call binds a virtual number: one at a time.
    platform::SubmitGuard calling_;
    platform::net::RequestOwner requests_{this};
};
