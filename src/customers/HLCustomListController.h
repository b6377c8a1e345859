#pragma once

#include "platform/net/RequestOwner.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "uikit/HLPagedList.h"

#include <QPointer>
#include <QString>

// What the source and channel lists share: a plain table of 55-point rows, 30 rows a page, pull to
// refresh from page 1 and a footer that loads the next page when the list is pulled up past its end.
class HLCustomListController : public platform::ViewController {
    Q_OBJECT
public:
    static constexpr int kRowCount = 30;

    explicit HLCustomListController(QObject *parent = nullptr);

    void setupViews();
    void loadData();
    void loadMoreData();

    QPointer<platform::TableView> tableView;
    HLPagedList *paging = nullptr;  // "current" and "rowCount"

protected:
    // Asks for the page; the reply goes to the paging's arrived() or failed().
    virtual platform::net::TaskPtr requestPage(const HLPagedList::Page &page) = 0;
    virtual int rowCount() const = 0;
    virtual void configCell(platform::TableViewCell *cell, int row) = 0;
    virtual void didChooseRow(int row) = 0;

    // The pages asked for; they end with the list.
    platform::net::RequestOwner requests_{this};
};
