#pragma once

#include "home/OVMainBottomMenuModel.h"
#include "platform/net/RequestOwner.h"
#include "platform/ui/ViewController.h"
#include "tickets/OVTicketEntrance.h"
#include "tickets/ScanType.h"

#include <QGeoCoordinate>
#include <QJsonArray>
#include <QPointer>
#include <optional>

class OVMainBottomMenuView;
class OVScanButton;

namespace platform {
class Button;
class Label;
namespace location {
class LocationManager;
}
}  // namespace platform

// The home screen, hub of the features: a turning scan button that starts a new outreach ticket, the
// shortcut row ("新增", "业主检票" while the fair is open, "虚拟拨号") and the feature grid. On loading it
// asks the server which features are switched on, checks for a newer version and, once per account,
// finds the city of the device for later place searches. It does nothing when it reappears.
class OVMainVC : public platform::ViewController {
    Q_OBJECT
public:
    explicit OVMainVC(QObject *parent = nullptr);

    void jumpToSetting();
    void didClickScanBtn();
    void didClickAddBtn();
    void didClickVirtualCallBtn();
    void didClickCheckTicketBtn();
    void turnToCashClicked();
    // The homeowners' phone check or the exhibitors' check: the gates, then the scanner.
    void loadEntranceListForType(ScanType type);
    void reqForSaleTicketCurrentFire();
    void displaySaleTicketSheetWithFireId(const QString &fireId);
    void checkNewVersion();
    void checkIsRedeemOpen();
    void preLocateCurrentLocationInfo();
    void startPoiSearchWithLocationCoorDinate(const QGeoCoordinate &coordinate);
    void setupMenuViewWithRedeemShow(bool redeemShow, bool saleTicketShow, bool booksShow);
    void configActionBtns(bool checkTicketShow);

    OVScanButton *scanBtn = nullptr;
    platform::Label *scanTitleLabel = nullptr;
    platform::Button *addBtn = nullptr;
    // Only while the server says the fair is open.
    QPointer<platform::Button> checkTicketBtn;
    QPointer<platform::Button> virtualCallBtn;
    QPointer<OVMainBottomMenuView> menuView;
    platform::location::LocationManager *locationManager();
    // Kept only for the prize-redemption screen.
    int duijiangNoteState = 0;
    QJsonArray duijiangNoteList;

protected:
    void viewDidLoad() override;

private:
    void configNavigationItem();
    void createUI();
    void addRotationAnimation();
    void didClickMenu(OVMainBottomMenuModel::Type type);
    void showOrderBooksSheet();
    void showWelfareSheet();
    void openScanner(ScanType type, const std::optional<OVTicketEntrance> &entrance);
    void pushScanner(ScanType type, const QString &topBarTitle = {});
    // The root view's top edge to the scan button's bottom, where the shortcut row hangs.
    double scanButtonBottom() const;
    static bool hasBottomSafeArea();

    platform::location::LocationManager *locationManager_ = nullptr;
    platform::net::RequestOwner requests_{this};
};
