#pragma once

#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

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
    qint64 curPage = 1;

protected:
    // Asks for curPage; the reply ends in pageArrived or pageFailed with the generation it was given.
    virtual void requestPage(quint64 generation, bool isAdd) = 0;
    virtual int rowCount() const = 0;
    virtual void configCell(platform::TableViewCell *cell, int row) = 0;
    virtual void didChooseRow(int row) = 0;

    // The rows are already taken into the list; false when the reply belongs to a replaced list.
    bool isCurrent(quint64 generation) const { return generation == generation_; }
    void pageArrived(quint64 generation, qsizetype rows);
    void pageFailed(quint64 generation, bool isAdd, const QString &message);
    void endRefreshing();

private:
    // A first-page load starts a new generation: an older reply can then only end the refreshing.
    quint64 generation_ = 0;
};
