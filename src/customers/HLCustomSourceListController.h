/*
 * Declares the source list on the shared paged list: sourceItems holds the loaded sources in row
 * order, and rowCount, configCell and didChooseRow all index into it.
 */
#pragma once

#include "customers/HLCustomListController.h"
#include "customers/HLSourceItem.h"

#include <QList>

// "客户来源": the customer sources; choosing one lists its channels.
class HLCustomSourceListController : public HLCustomListController {
    Q_OBJECT
public:
    explicit HLCustomSourceListController(QObject *parent = nullptr);

    void viewDidLoad() override;

    QList<HLSourceItem> sourceItems;

protected:
    platform::net::TaskPtr requestPage(const HLPagedList::Page &page) override;
    int rowCount() const override { return int(sourceItems.size()); }
    void configCell(platform::TableViewCell *cell, int row) override;
    void didChooseRow(int row) override;
};
