#pragma once

#include "platform/net/RequestOwner.h"
#include "platform/ui/ViewController.h"
#include "tickets/OVTicketSaleCellItem.h"
#include "tickets/OVTicketSaleOptions.h"

#include <QList>
#include <QPointer>
#include <QString>

namespace platform {
class ActivityIndicator;
class Button;
class CollectionView;
class ImageView;
class Label;
class ScrollView;
class View;
}  // namespace platform

// "现场售票": the staff member picks a price, a pay type and a remark mark from the fair's option chips
// and the buyer scans the payment code the server issues for that choice. A code serves one purchase:
// when the push channel reports a sale, a fresh code is fetched.
class OVTicketSaleController : public platform::ViewController {
    Q_OBJECT
public:
    explicit OVTicketSaleController(QObject *parent = nullptr);

    // The fair whose tickets are sold; set before the push.
    QString fireId;
    // Price, pay type and remark mark, in that order; empty until the options arrive.
    QList<OVTicketSaleCellItem> dataList;

    QPointer<platform::CollectionView> collectionView;
    QPointer<platform::ImageView> codeView;
    QPointer<platform::Button> freshBtn;
    QPointer<platform::ActivityIndicator> loadIndicatorView;
    QPointer<platform::ImageView> loadStatusView;
    QPointer<platform::Label> loadStatusLabel;

    void reqForData();
    void clickFreshBtn();
    void receiveFreshNoti();
    void didSelectItem(int section, int row);

    double gridHeight() const { return collectHeight; }

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    void optionsArrived(const OVTicketSaleOptions &options);
    void optionsFailed(const QString &message);
    void createUI();
    void setupCollectionView();
    void showCode(const QString &code);
    void codeFailed();
    void layoutContent();

    QPointer<platform::ScrollView> scrollView_;
    QPointer<platform::View> contentView_;
    QPointer<platform::View> codeFrame_;
    double collectHeight = 0;
    platform::net::TaskPtr task;
    // Only the newest code request may fill the code area.
    quint64 codeGeneration_ = 0;
    platform::net::RequestOwner requests_{this};
};
