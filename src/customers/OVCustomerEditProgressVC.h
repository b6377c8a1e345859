#pragma once

#include "platform/foundation/SubmitGuard.h"
#include "platform/net/RequestOwner.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

#include <QJsonArray>
#include <QPointer>
#include <QStringList>
#include <functional>

// "装修进度": ticks the finished decoration steps of a homeowner and saves them on "完成".
class OVCustomerEditProgressVC : public platform::ViewController {
    Q_OBJECT
public:
    explicit OVCustomerEditProgressVC(QObject *parent = nullptr);

    // One-member objects {step key: step text}, by key.
    QJsonArray dataSource;
    QString customer_id;
    QString xiaoqu_id;  // left out of the save when empty
    // The ticked keys in ticking order: a key given at opening that is no step any more stays ticked.
    QStringList selectedList;
    std::function<void(const QString &progress)> didUpdateProgressDoneBlock;

    QPointer<platform::TableView> listTabel;
    QPointer<platform::View> bottomView;
    QPointer<platform::ProgressView> progressView;
    QPointer<platform::Label> progressLabel;

    void configSelectedList(const QStringList &keys);
    void configProgressView(qint64 count, qint64 totalCount);
    void doneHandle();
    void reqForSetCustomerInfo();

protected:
    void viewDidLoad() override;

private:
    void configNavigationItem();
    void createUI();
    void createBottomView();
    void didSelectRow(int row);
    void showCounts();

    // "完成" saves the steps once; the answer is heard even after the chooser has gone.
    platform::SubmitGuard saving_;
    platform::net::RequestOwner requests_{this};
};
