#pragma once

#include "customers/OVCustomerInputModel.h"
#include "platform/foundation/SubmitGuard.h"
#include "platform/net/RequestOwner.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/ViewController.h"
#include "tickets/OVCheckTicketBlackListModel.h"
#include "tickets/OVCheckTicketCountModel.h"
#include "tickets/OVCheckTicketResultModel.h"

#include <QList>
#include <QPointer>
#include <memory>
#include <optional>
#include <variant>

namespace platform {
class Button;
class PopoverList;
class TableView;
}  // namespace platform
class OVCheckTkResultHead;

// The result of one gate check: the verdict head, then a category, a vote count and a remark that the
// gate staff may file before "继续检票" returns to the scanner. The scan hub shares the result record with
// this screen and calls reloadData() after a pushed deposit refund changed it.
class OVCheckTicketResultVC : public platform::ViewController {
    Q_OBJECT
public:
    enum SelectViewType : quint64 { Categories = 0, VoteCounts = 1 };
    using Option = std::variant<OVCheckTicketBlackListModel, OVCheckTicketCountModel>;

    explicit OVCheckTicketResultVC(QObject *parent = nullptr);

    std::shared_ptr<OVCheckTicketResultModel> resultModel;
    void setResultModel(const std::shared_ptr<OVCheckTicketResultModel> &result) { resultModel = result; }

    platform::TableView *mTableView = nullptr;
    platform::View *bottomView = nullptr;
    platform::Button *nextBtn = nullptr;
    OVCheckTkResultHead *resultHead = nullptr;
    std::shared_ptr<OVCustomerInputModel> ovTypeItem;
    std::shared_ptr<OVCustomerInputModel> ovVoteCountItem;
    std::shared_ptr<OVCustomerInputModel> ovMarkItem;
    QList<std::shared_ptr<OVCustomerInputModel>> dataSource;
    platform::PopoverList *optionSelectView = nullptr;
    QList<Option> optionDataSource;
    platform::IndexPath operateIndexPath;
    quint64 selectViewType = Categories;
    QList<OVCheckTicketBlackListModel> typeList;
    const QList<OVCheckTicketCountModel> &countList();

    // The head's height for a record: the history part (25 a row up to four, 100 from five on, 25 for
    // none) on top of 457 with the gift card or 379 without.
    static double headerHeight(const OVCheckTicketResultModel &result);

    void reloadData();
    void goOnCheckTicket();
    void didClickTypeListBtn();
    void didClickVoteCountBtn();
    void didClickNextBnt();
    void showErrorAlertView();
    void showGiftListAlertView();
    void showOptionView(const QList<OVCheckTicketBlackListModel> &list);
    void animateCellWithNormal(bool normal);

protected:
    void viewDidLoad() override;

private:
    void initData();
    void createUI();
    void createHeader();
    void runRowAction(const QString &methodS, const platform::IndexPath &indexPath);
    void openOptions(SelectViewType type, const QList<Option> &options);
    void didSelectOption(int row);
    void storeChoice(OVCustomerInputModel &model, const Option &option);

    QList<OVCheckTicketCountModel> countList_;
    // The row whose arrow is turned, its list open. Kept by row, not by cell: a redraw hands the rows
    // to the table's cells in another order.
    std::optional<platform::IndexPath> turnedRow_;
    // "继续检票" files one note at a time.
    platform::SubmitGuard categorizing_;
    platform::net::RequestOwner requests_{this};
};
