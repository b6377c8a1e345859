#pragma once

#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "uikit/HLPagedList.h"
#include "uikit/UIViewController+PreLoading.h"

#include <QJsonValue>
#include <QPointer>
#include <QVariantMap>

// What the fair and exhibitor choosers share: a list loaded from one server call through the paging
// model (which cancels a replaced request), its placeholders, and a row tap that hands the row back and
// pops the chooser.
class HLWelfareChooserController : public platform::ViewController, public PreLoading {
    Q_OBJECT
public:
    explicit HLWelfareChooserController(QObject *parent = nullptr);

    platform::net::TaskPtr reqForListDataWithParamer(const HLPagedList::Page &page);
    void didMatchPreLoadingState() override;

    QPointer<platform::TableView> listTableView;
    HLPagedList *paging = nullptr;

protected:
    // The table below `top` (a point offset from the view's top), with the rows the subclass gives.
    void createTable(double top);
    // The paging with the choosers' own placeholders and preloading, then the first page.
    void startLoading(const HLPagedList::Settings &settings, const QVariantMap &paramers);

    virtual int rowCount() const = 0;
    virtual platform::TableViewCell *cellForRow(platform::TableView *table, platform::IndexPath path) = 0;
    // Takes the reply's "data" as rows; returns how many the page held.
    virtual qsizetype takeRows(const QJsonValue &data, bool isAdd) = 0;
    virtual void didChooseRow(int row) = 0;
};
