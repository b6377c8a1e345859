#pragma once

#include "OVBaseKit/OVBaseNetWork/OVReqUti/PXNetWorking.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "uikit/UIViewController+PreLoading.h"

#include <QJsonValue>
#include <QPointer>
#include <QVariantMap>

class HLPagedList;

// What the fair and exhibitor choosers share: a list loaded from one server call with at most one
// request in flight, its placeholders, and a row tap that hands the row back and pops the chooser.
class HLWelfareChooserController : public platform::ViewController, public PreLoading {
    Q_OBJECT
public:
    explicit HLWelfareChooserController(QObject *parent = nullptr);

    // Cancels the request in flight, then posts these parameters; isAdd appends the rows.
    void reqForListDataWithParamer(const QVariantMap &paramer, bool isAdd);
    void didMatchPreLoadingState() override;

    QPointer<platform::TableView> listTableView;
    HLPagedList *paging = nullptr;  // holds the request parameters (mParamers)
    PXNetWorking::Task reqTask;

protected:
    // The table below `top` (a point offset from the view's top), with the rows the subclass gives.
    void createTable(double top);
    void startLoading(const QVariantMap &paramers);

    virtual int rowCount() const = 0;
    virtual platform::TableViewCell *cellForRow(platform::TableView *table, platform::IndexPath path) = 0;
    // Takes the reply's "data" as rows.
    virtual void takeRows(const QJsonValue &data, bool isAdd) = 0;
    virtual void didChooseRow(int row) = 0;

private:
    void didFail(int type, const QString &message, bool isAdd);
    quint64 requestSerial_ = 0;
};
