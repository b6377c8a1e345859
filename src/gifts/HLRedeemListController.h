#pragma once

#include "gifts/HLRedeemGroupItem.h"
#include "gifts/HLRedeemListCtlDelegate.h"
#include "gifts/HLRedeemTicketItem.h"
#include "platform/foundation/SubmitGuard.h"
#include "platform/foundation/WeakDelegate.h"
#include "platform/net/RequestOwner.h"
#include "platform/ui/ViewController.h"

#include <QList>
#include <QVariantMap>
#include <optional>

namespace platform {
class TableView;
class TableViewCell;
class View;
struct IndexPath;
}  // namespace platform

class HLRedeemCommitView;
class HLRedeemSearchTicketView;

// One tab of the redemption screen: the ticket, the orders and the gifts of one operation in typed
// groups, the commit bar that sums them up, and the operation's commit. The screen looks codes up
// and hands the records in; the list reaches the screen only through its delegate.
class HLRedeemListController : public platform::ViewController {
    Q_OBJECT
public:
    explicit HLRedeemListController(QObject *parent = nullptr);

    // 0 兑奖, 1 退奖, 2 换奖, 3 欠条, 4 换欠条, 5 退单, 6 揭奖; set once, before the view loads.
    quint64 listType() const { return listType_; }
    void setListType(quint64 listType) { listType_ = listType; }
    HLRedeemListCtlDelegate *delegate() const;
    void setDelegate(HLRedeemListCtlDelegate *delegate);

    std::optional<HLRedeemTicketItem> ticketItem;
    QList<HLRedeemGroupRef> dataList;  // one section each, by ascending group type

    // What the screen calls.
    void configTicketItem(const std::optional<HLRedeemTicketItem> &ticket);
    void insertOrderItem(const HLRedeemOrderRef &order);
    void insertGiftItem(const HLRedeemGiftRef &gift, quint64 groupType);
    bool existGift(const HLRedeemGiftRef &gift, quint64 groupType) const;
    void clearAllData();
    bool ticketInputed() const { return ticketItem.has_value(); }
    bool enableGiftInput() const;
    int listOrderCount() const;

    // What the rows, the bar and the pop-up call.
    void removeOrderItem(const HLRedeemOrderRef &order);
    void removeGiftItem(const HLRedeemGiftRef &gift, quint64 groupType);
    void configCommitEnable();
    void configListDataOrder();
    void didClickCommitBtn();
    bool isCommitting() const { return committing_.busy(); }
    void reqForOnceRedeemWithOrderItem(const HLRedeemOrderRef &order);

    platform::TableView *listTableView = nullptr;
    HLRedeemSearchTicketView *headerView = nullptr;
    HLRedeemCommitView *commitView = nullptr;

protected:
    void viewDidLoad() override;

private:
    void createTable();
    void createCommitView();
    HLRedeemGroupRef groupOfType(quint64 groupType) const;
    HLRedeemGroupRef groupCreatingIfMissing(quint64 groupType);
    int entries(quint64 groupType) const;
    void reloadTable();
    platform::View *headerForSection(int section);
    double heightForRow(platform::IndexPath path) const;
    platform::TableViewCell *cellForRow(platform::TableView *table, platform::IndexPath path);
    void deleteGiftFromRow(const HLRedeemGiftRef &gift, quint64 groupType);
    void didSelectRow(platform::IndexPath path);
    void presentGroupList(const HLRedeemGroupRef &group);
    QString fairIds() const;
    // The answer to a commit: code tells a refusal of rights apart; sent is what went out.
    void handleCommitReply(bool success, int code, bool announce, const QString &message,
                           const QVariantMap &sent);

    quint64 listType_ = 0;
    platform::WeakDelegate<HLRedeemListCtlDelegate> delegate_;
    platform::SubmitGuard committing_;
    platform::net::RequestOwner requests_{this};
};
