#pragma once

#include "platform/net/RequestOwner.h"
#include "platform/ui/ViewController.h"

#include <QJsonArray>
#include <QPointer>
#include <QString>
#include <QStringList>

class HLPagedContainerView;
class HLTabTitleBar;

// "我的售票记录": the staff member's on-site sales of one fair, a tab "全部" and one tab per sale day,
// each a list of its own that stays as it is while the screen lives.
class OVTicketSaleRecordController : public platform::ViewController {
    Q_OBJECT
public:
    explicit OVTicketSaleRecordController(QObject *parent = nullptr);

    // The fair of the records; set before the push.
    QString fireId;
    // Tab titles, and each tab's time value in the same order ("0" for all days).
    QStringList titles;
    QStringList dataList;

    HLTabTitleBar *categoryView() const;
    QPointer<HLPagedContainerView> listContainerView;

    void reqForData();

protected:
    void viewDidLoad() override;

private:
    void daysArrived(const QJsonArray &days);
    void setupViews();

    QPointer<HLTabTitleBar> categoryView_;
    platform::net::RequestOwner requests_{this};
};
