/*
 * Declares the exhibitor chooser: the owner sets selectSellerBlock, and a tapped row is handed to
 * it before the chooser pops.
 */
#pragma once

#include "welfare/HLWelfareCheckSellerItem.h"
#include "welfare/HLWelfareChooserController.h"

#include <QList>
#include <QPointer>
#include <functional>

class HLSearchBarView;

// "选择商家": exhibitor brands found by the search text, asked anew on every edit.
class HLWelfareCheckSellerListController : public HLWelfareChooserController {
    Q_OBJECT
public:
    explicit HLWelfareCheckSellerListController(QObject *parent = nullptr);

    void setSelectSellerBlock(std::function<void(const HLWelfareCheckSellerItem &)> block) {
        selectSellerBlock = std::move(block);
    }

    QPointer<HLSearchBarView> searchView;
    // The last committed search text; it sets what the cells highlight.
    QString searchText;
    QList<HLWelfareCheckSellerItem> dataList;
    // Empty means a tap just pops the chooser with nothing handed back.
    std::function<void(const HLWelfareCheckSellerItem &)> selectSellerBlock;

protected:
    void viewDidLoad() override;
    // Cast to int for the table; it also bounds the rows a tap may choose.
    int rowCount() const override { return int(dataList.size()); }
    platform::TableViewCell *cellForRow(platform::TableView *table, platform::IndexPath path) override;
    platform::net::TaskPtr requestPage(const HLPagedList::Page &page) override;
    void didChooseRow(int row) override;
};
