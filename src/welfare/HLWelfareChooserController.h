#pragma once

#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseReq.h"
#include "platform/foundation/Guard.h"
#include "platform/net/RequestOwner.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "uikit/HLPagedList.h"
#include "uikit/UIViewController+PreLoading.h"

#include <QPointer>
#include <QVariantMap>

// What the fair and exhibitor choosers share: a list loaded from one catalogue call through the paging
// model (which cancels a replaced request), its placeholders, and a row tap that hands the row back and
// pops the chooser. The chooser's calls end with it.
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

    // The subclass's catalogue call for the page, with a finish block made by pageFinish.
    virtual platform::net::TaskPtr requestPage(const HLPagedList::Page &page) = 0;
    virtual int rowCount() const = 0;
    virtual platform::TableViewCell *cellForRow(platform::TableView *table, platform::IndexPath path) = 0;
    virtual void didChooseRow(int row) = 0;

    // Hands a page's rows to `take` (which returns how many the page held) when the page is still the
    // list's; a failure shows its message. Nothing runs once the chooser is gone.
    template <typename Record>
    OVBaseReq::ListFinish<Record> pageFinish(const HLPagedList::Page &page,
                                             std::function<qsizetype(const QList<Record> &rows)> take) {
        return platform::guard(this, [this, page, take](bool success, const QList<Record> &rows,
                                                        const QString &message) {
            if (!success) return paging->failed(page, message);
            paging->arrived(page, [&] { return take(rows); });
        });
    }

private:
    platform::net::RequestOwner requests_{this};
};
