/*
 * Declares the fair chooser. The form hands it the current fair and a callback before showing it,
 * and the base chooser drives paging and the table through the overridden hooks. The current fair
 * is read only while a fresh page is stored, so setActivityItem must come before the first answer
 * arrives for the check mark to show.
 */
#pragma once

#include "welfare/HLWelfareCheckActivityItem.h"
#include "welfare/HLWelfareChooserController.h"

#include <QList>
#include <functional>
#include <optional>

// "活动列表": the fairs the server offers, 200 to a page, the form's current fair checked.
class HLWelfareCheckActivityListController : public HLWelfareChooserController {
    Q_OBJECT
public:
    explicit HLWelfareCheckActivityListController(QObject *parent = nullptr);

    // Takes a copy; an empty optional leaves every row unchecked.
    void setActivityItem(const std::optional<HLWelfareCheckActivityItem> &item) { activityItem = item; }
    void setSelectActivityBlock(std::function<void(const HLWelfareCheckActivityItem &)> block) {
        selectActivityBlock = std::move(block);
    }

    // All rows loaded so far, pages in the order they arrived.
    QList<HLWelfareCheckActivityItem> dataList;
    // Compared by activityId alone when rows are marked.
    std::optional<HLWelfareCheckActivityItem> activityItem;
    std::function<void(const HLWelfareCheckActivityItem &)> selectActivityBlock;

protected:
    void viewDidLoad() override;
    // The list's size narrowed to int for the table.
    int rowCount() const override { return int(dataList.size()); }
    platform::TableViewCell *cellForRow(platform::TableView *table, platform::IndexPath path) override;
    platform::net::TaskPtr requestPage(const HLPagedList::Page &page) override;
    void didChooseRow(int row) override;

private:
    qsizetype takeRows(QList<HLWelfareCheckActivityItem> rows, bool isAdd);
};
