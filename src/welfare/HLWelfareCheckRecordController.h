/*
 * Declares the list of the staff member's verification records: a table, the records received so
 * far and an HLPagedList model. didMatchPreLoadingState is the PreLoading hook, and requests_ is
 * built with the controller as its owner.
 */
#pragma once

#include "platform/net/RequestOwner.h"
#include "platform/ui/ViewController.h"
#include "uikit/HLPagedList.h"
#include "uikit/UIViewController+PreLoading.h"
#include "welfare/HLWelfareCheckRecordItem.h"

#include <QList>
#include <QPointer>

namespace platform {
class TableView;
}

// "我的核销记录": the signed-in staff member's verifications, 20 to a page, newest as the server sends them.
class HLWelfareCheckRecordController : public platform::ViewController, public PreLoading {
    Q_OBJECT
public:
    explicit HLWelfareCheckRecordController(QObject *parent = nullptr);

    platform::net::TaskPtr reqForListDataWithParamer(const HLPagedList::Page &page);
    void didMatchPreLoadingState() override;

    QPointer<platform::TableView> listTableView;
    QList<HLWelfareCheckRecordItem> dataList;
    // Starts null, so nothing may use it before the paging model is created.
    HLPagedList *paging = nullptr;

protected:
    void viewDidLoad() override;

private:
    void createUI();

    platform::net::RequestOwner requests_{this};
};
