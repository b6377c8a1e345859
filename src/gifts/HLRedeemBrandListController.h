#pragma once

#include "gifts/HLRedeemBrandListItem.h"
#include "platform/foundation/SubmitGuard.h"
#include "platform/net/RequestOwner.h"
#include "platform/ui/ViewController.h"
#include "uikit/HLPagedList.h"
#include "uikit/HLTextField.h"

#include <QList>
#include <QPointer>
#include <functional>

namespace platform {
class TableView;
}

// Finds the exhibitor brand of an unofficial order by the initials of its name and binds the order
// to it; the redemption screen takes the order into its list once the block reports the bind.
class HLRedeemBrandListController : public platform::ViewController, public HLTextFieldDelegate {
    Q_OBJECT
public:
    explicit HLRedeemBrandListController(QObject *parent = nullptr);

    QString ticketNum;
    QString orderNum;
    // Runs once, as soon as the server has bound the order, with YES and the bound brand; the screen
    // leaves after its "成功".
    std::function<void(bool, const HLRedeemBrandListItem &)> didBindBrandCallbackBlock;

    QList<HLRedeemBrandListItem> dataList;
    HLPagedList *paging = nullptr;  // holds the initials searched
    platform::TableView *listTableView = nullptr;
    QPointer<HLTextField> searchTextField;

    bool hl_textFieldShouldReturn(HLTextField *field) override;
    platform::net::TaskPtr reqForListDataWithParamer(const HLPagedList::Page &page);
    void reqForBind(const HLRedeemBrandListItem &brand);

protected:
    void viewDidLoad() override;

private:
    void createSearchBand();
    void createTable();
    void didSelectRow(int row);

    platform::SubmitGuard binding_;
    platform::net::RequestOwner requests_{this};
};
