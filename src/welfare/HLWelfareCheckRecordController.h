#pragma once

#include "platform/ui/ViewController.h"
#include "uikit/UIViewController+PreLoading.h"
#include "welfare/HLWelfareCheckRecordItem.h"

#include <QList>
#include <QPointer>
#include <QVariantMap>

class HLPagedList;
namespace platform {
class TableView;
}

// "我的核销记录": the signed-in staff member's verifications, 20 to a page, newest as the server sends them.
class HLWelfareCheckRecordController : public platform::ViewController, public PreLoading {
    Q_OBJECT
public:
    explicit HLWelfareCheckRecordController(QObject *parent = nullptr);

    void reqForListDataWithParamer(const QVariantMap &paramer, bool isAdd);
    void didMatchPreLoadingState() override;

    QPointer<platform::TableView> listTableView;
    QList<HLWelfareCheckRecordItem> dataList;
    HLPagedList *paging = nullptr;  // holds the request parameters (mParamers)

protected:
    void viewDidLoad() override;

private:
    void createUI();
    void didLoad(const QList<HLWelfareCheckRecordItem> &rows, bool isAdd);
    void didFail(const QString &message, bool isAdd);
};
