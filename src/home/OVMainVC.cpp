/*
 * Runs the home screen: a swinging scan button, a row of shortcut buttons under it and the feature
 * grid at the bottom, each tap pushing or presenting another screen. viewDidLoad builds everything
 * with the optional features off, then asks the server for switches. A successful answer rebuilds
 * the shortcut row and the grid, and stores the redemption notes that a later Redeem tap hands on.
 * Requests are handed to requests_, and their replies, like the sheet actions, are wrapped with
 * platform::guard and this screen. A version check and a one-time location look-up also start on
 * load and write their results into the shared user.
 */
#include "home/OVMainVC.h"

#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseReq+GateCheck.h"
#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseReq+Home.h"
#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseReq+Login.h"
#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseReq+Map.h"
#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVInterface.h"
#include "account/GeneralProperty.h"
#include "customers/OVMyCustomerVC.h"
#include "customers/OVNewCustomerVC.h"
#include "gifts/HLRedeemContainerController.h"
#include "home/HomeResources.h"
#include "home/OVMainBottomMenuView.h"
#include "home/OVScanButton.h"
#include "home/OVSetMainVC.h"
#include "home/OVVersionCheck.h"
#include "platform/device/DeviceInfo.h"
#include "platform/foundation/Guard.h"
#include "platform/foundation/Scheduler.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/location/LocationManager.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/CustomAlertController.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "tickets/HLBarScanController.h"
#include "tickets/OVChooseTicketGateController.h"
#include "tickets/OVTicketSaleController.h"
#include "tickets/OVTicketSaleRecordController.h"
#include "tickets/OVTurnCashRecordController.h"
#include "uikit/HLWebViewController.h"
#include "uikit/UIBarButtonItem+HLCreate.h"
#include "uikit/UIColor+HLHexString.h"
#include "uikit/UIView+HLProgressHUD.h"
#include "uikit/UIViewController+HLOnTop.h"
#include "uikit/UIViewController+InterfaceOrientationsConfig.h"
#include "visits/OVBusTransferController.h"
#include "visits/OVDataVisitController.h"
#include "visits/OVVirtualCallController.h"
#include "welfare/HLWelfareCheckRecordController.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// One row of the two-choice sheets: its title and the block run when it is chosen.
struct SheetAction {
    QString title;
    std::function<void()> handler;
};

// The platform's own action sheet: no title, black action titles.
void presentSystemSheet(platform::ViewController *presenter, const SheetAction &first,
                        const SheetAction &second) {
    // No title and no message. The two given actions come first, in order, then a cancel row with
    // no handler.
    auto *sheet = new platform::AlertController({}, {}, platform::AlertController::Style::ActionSheet);
    for (const SheetAction &action : {first, second})
        sheet->addAction({action.title, platform::AlertAction::Style::Default, action.handler, Qt::black});
    sheet->addAction({u"取消"_s, platform::AlertAction::Style::Cancel, {}, Qt::black});
    presenter->presentViewController(sheet, true);
}

// The sheet of custom views, rounded by 12, keeping the custom presentation it is given.
void presentCustomSheet(platform::ViewController *presenter, const SheetAction &first,
                        const SheetAction &second) {
    platform::CustomAlertController *sheet = platform::CustomAlertController::actionSheet({}, {});
    sheet->setCornerRadius(12);
    sheet->setModalPresentationStyle(platform::ModalPresentationStyle::Custom);
    setHl_automaticallySetModalPresentationStyle(sheet, false);
    for (const SheetAction &action : {first, second})
        sheet->addAction({action.title, platform::AlertAction::Style::Default, action.handler});
    sheet->addAction({u"取消"_s, platform::AlertAction::Style::Cancel, {}});
    presenter->presentViewController(sheet, true);
}

// A shortcut button of the row under the scan button.
platform::Button *makeShortcutButton(const QString &title, const QString &image) {
    // Callers add their own image and title insets; configActionBtns sets where the button sits.
    auto *button = new platform::Button(platform::Button::Type::System);
    button->setBackgroundColor(colorWithHexString(u"B0EAFE"_s));
    button->setTitle(title);
    button->setCornerRadius(5);
    button->setBorderColor(Qt::transparent);
    button->setImage(platform::Image::named(image));
    return button;
}

}  // namespace

OVMainVC::OVMainVC(QObject *parent) : platform::ViewController(parent) {}

// Resources load before createUI, since every picture is looked up by name. The grid is first
// built with Redeem, SaleTicket and OrderBooks off, so the screen works before the switch request
// answers; checkIsRedeemOpen may rebuild it later. The swing starts only after createUI has made
// scanBtn.
void OVMainVC::viewDidLoad() {
    platform::ViewController::viewDidLoad();
    loadHomeResources();
    view()->setBackgroundColor(Qt::white);
    configNavigationItem();
    createUI();
    setupMenuViewWithRedeemShow(false, false, false);
    addRotationAnimation();
    orvoUser()->getUserAgent();
    checkNewVersion();
    preLocateCurrentLocationInfo();
    checkIsRedeemOpen();
}

void OVMainVC::configNavigationItem() {
    setTitle(u"哈洛欧沃"_s);
    navigationItem()->setRightBarButtonItem(itemWithTarget(
        this, [this] { jumpToSetting(); }, platform::Image::named(u"OV_Navbar_set_normal"_s),
        platform::EdgeInsets{}));
}

bool OVMainVC::hasBottomSafeArea() {
    // The application's window takes the device's safe area.
    return platform::DeviceInfo::safeAreaInsets().bottom() > 0;
}

// The scan button's bottom edge, shared by the button's placement and the shortcut row's. centre
// is the button's vertical centre and width / 4 is half its side. Example: 375 by 667 with no
// bottom safe area gives ceil(0.4 × (667 − 320 − 64)) = ceil(113.2) = 114, plus 93.75, so 207.75.
double OVMainVC::scanButtonBottom() const {
    const QSizeF screen = platform::DeviceInfo::screenSize();
    const double navigationHeight = hasBottomSafeArea() ? 88 : 64;
    const double centre = std::ceil(0.4 * (screen.height() - 320 - navigationHeight));
    return centre + screen.width() / 4;
}

void OVMainVC::createUI() {
    const double width = platform::DeviceInfo::screenSize().width();
    const double side = width / 2;

    scanBtn = new OVScanButton(platform::Button::Type::Custom);
    scanBtn->setBackgroundImage(platform::Image::named(u"OV_Main_Scan_Normal"_s));
    scanBtn->setBackgroundImage(platform::Image::named(u"OV_Main_Scan_High"_s),
                                platform::Button::Highlighted);
    connect(scanBtn, &platform::Button::touchUpInside, this, &OVMainVC::didClickScanBtn);
    view()->addSubview(scanBtn);
    // The top comes from the same bottom edge: 207.75 − 187.5 = 20.25 in the 375-wide example.
    const double top = scanButtonBottom() - side;
    scanBtn->setFrame(QRectF(width / 4, top, side, side));
    platform::ConstraintMaker::make(scanBtn)
        .top(view()->anchors().top, top)
        .left(view()->anchors().left, width / 4)
        .size({side, side});

    scanTitleLabel = new platform::Label();
    scanTitleLabel->setText(u"扫一扫\n新增外推票"_s);
    scanTitleLabel->setTextColor(Qt::white);
    scanTitleLabel->setFont(platform::Font::system(18));
    scanTitleLabel->setTextAlignment(Qt::AlignCenter);
    scanTitleLabel->setNumberOfLines(0);
    // Taps go through the text to the button under it.
    scanTitleLabel->setUserInteractionEnabled(false);
    view()->addSubview(scanTitleLabel);
    // Centred on the button, 60 smaller than it in each direction.
    platform::ConstraintMaker::make(scanTitleLabel).center(scanBtn->anchors()).size({side - 60, side - 60});

    addBtn = makeShortcutButton(u"  新增"_s, u"icon_homepage_increase_pressed"_s);
    addBtn->setImageEdgeInsets({0, 15, 0, 40});
    connect(addBtn, &platform::Button::touchUpInside, this, &OVMainVC::didClickAddBtn);
    view()->addSubview(addBtn);

    virtualCallBtn = makeShortcutButton(u"  虚拟拨号"_s, u"icon_homepage_call_normal"_s);
    virtualCallBtn->setImageEdgeInsets({0, 5, 0, 0});
    connect(virtualCallBtn, &platform::Button::touchUpInside, this, &OVMainVC::didClickVirtualCallBtn);
    view()->addSubview(virtualCallBtn);

    // Uses the two-button row until the switches answer.
    configActionBtns(false);
}

// Places the row 45 under the scan button, with every button 100 by 30. This runs at build time
// and again after the switch answer, so any earlier homeowner-check button is removed and deleted
// before a new one is made. The two fixed buttons are only re-placed, through remake.
void OVMainVC::configActionBtns(bool checkTicketShow) {
    const double width = platform::DeviceInfo::screenSize().width();
    const double rowTop = scanButtonBottom() + 45;
    const QSizeF size(100, 30);
    const auto place = [&](platform::Button *button, double x) {
        platform::ConstraintMaker::remake(button)
            .left(view()->anchors().left, x)
            .top(view()->anchors().top, rowTop)
            .size(size);
    };

    if (checkTicketBtn) checkTicketBtn->removeFromSuperview();
    delete checkTicketBtn.data();
    if (!checkTicketShow) {
        // Two buttons with three equal gaps: a width of 375 gives 58.33, so the buttons sit at
        // 58.33 and 216.67.
        const double gap = (width - 200) / 3;
        place(addBtn, gap);
        place(virtualCallBtn, 2 * gap + 100);
        return;
    }
    // Three buttons with four gaps, rounded up: a width of 375 gives ceil(18.75) = 19. The add
    // button sits at 19, the check button at 138 in the middle and virtual call at 257, ending at
    // 357.
    const double gap = std::ceil((width - 300) / 4);
    place(addBtn, gap);
    place(virtualCallBtn, 3 * gap + 200);
    checkTicketBtn = makeShortcutButton(u"业主检票"_s, u"icon_homepage_scanning_pressed"_s);
    checkTicketBtn->setImageEdgeInsets({0, 5, 0, 10});
    checkTicketBtn->setTitleEdgeInsets({0, 5, 0, 0});
    connect(checkTicketBtn, &platform::Button::touchUpInside, this, &OVMainVC::didClickCheckTicketBtn);
    view()->addSubview(checkTicketBtn);
    place(checkTicketBtn, 2 * gap + 100);
}

void OVMainVC::addRotationAnimation() {
    scanBtn->startSwinging(3.0);
}

// Six features always come first, then the three switched ones in this order when on, then two
// more: 8 to 11 items, so two or three rows. Every type is within the model's table, so no item is
// null. Any existing grid is removed and deleted first, since the switch answer calls this a
// second time.
void OVMainVC::setupMenuViewWithRedeemShow(bool redeemShow, bool saleTicketShow, bool booksShow) {
    using Menu = OVMainBottomMenuModel;
    QList<Menu::Type> types = {Menu::MyCustomer,        Menu::DataVisit, Menu::BusTransfer,
                               Menu::SellerCheckTicket, Menu::GrantGift, Menu::TurnToCash};
    if (redeemShow) types.append(Menu::Redeem);
    if (saleTicketShow) types.append(Menu::SaleTicket);
    if (booksShow) types.append(Menu::OrderBooks);
    types << Menu::SaleGift << Menu::WelfareCheck;
    QList<std::shared_ptr<Menu>> items;
    for (Menu::Type type : types) items.append(Menu::factoryMenuItemWithType(type));

    if (menuView) {
        menuView->removeFromSuperview();
        delete menuView.data();
    }
    const double width = platform::DeviceInfo::screenSize().width();
    // The starting frame is 300 high above 8 items (three rows), else 200. The constraints fix
    // only the sides and the bottom, which is 34 above the edge when the device has a bottom safe
    // area.
    menuView = new OVMainBottomMenuView(QRectF(0, 0, width, items.size() > 8 ? 300 : 200), items);
    view()->addSubview(menuView);
    platform::ConstraintMaker::make(menuView)
        .left(view()->anchors().left)
        .right(view()->anchors().right)
        .bottom(view()->anchors().bottom, hasBottomSafeArea() ? -34 : 0);
    menuView->didClickMenuViewBlock =
        platform::guard(this, [this](OVMainBottomMenuModel::Type type) { didClickMenu(type); });
}

// Maps a grid tap to its screen; without a navigation stack, nothing happens. Redeem takes the
// notes stored by the switch answer, or whatever the fields hold before an answer comes.
void OVMainVC::didClickMenu(OVMainBottomMenuModel::Type type) {
    platform::NavigationController *stack = navigationController();
    if (!stack) return;
    switch (type) {
        case OVMainBottomMenuModel::MyCustomer:
            stack->pushViewController(new OVMyCustomerVC, true);
            break;
        case OVMainBottomMenuModel::DataVisit:
            stack->pushViewController(new OVDataVisitController, true);
            break;
        case OVMainBottomMenuModel::BusTransfer:
            stack->pushViewController(new OVBusTransferController, true);
            break;
        case OVMainBottomMenuModel::SellerCheckTicket:
            loadEntranceListForType(ScanType::ExhibitorGate);
            break;
        case OVMainBottomMenuModel::GrantGift:
            pushScanner(ScanType::Gifts, u"发放礼品"_s);
            break;
        case OVMainBottomMenuModel::TurnToCash:
            turnToCashClicked();
            break;
        case OVMainBottomMenuModel::Redeem: {
            auto *redeem = new HLRedeemContainerController;
            redeem->duijiangNoteState = duijiangNoteState;
            redeem->duijiangNoteList = duijiangNoteList;
            stack->pushViewController(redeem, true);
            break;
        }
        case OVMainBottomMenuModel::SaleTicket:
            reqForSaleTicketCurrentFire();
            break;
        case OVMainBottomMenuModel::OrderBooks:
            showOrderBooksSheet();
            break;
        case OVMainBottomMenuModel::SaleGift:
            pushScanner(ScanType::SellerGifts, u"发放商家礼品"_s);
            break;
        case OVMainBottomMenuModel::WelfareCheck:
            showWelfareSheet();
            break;
    }
}

// Shared by the grid, the scan button and the sheets: the scan type reaches the scanner as its
// codeScanFromType, through scanTypeCode.
void OVMainVC::pushScanner(ScanType type, const QString &topBarTitle) {
    platform::NavigationController *stack = navigationController();
    if (!stack) return;
    auto *scanner = new HLBarScanController;
    scanner->codeScanFromType = scanTypeCode(type);
    // Without a title of its own the scanner keeps its "扫一扫".
    if (!topBarTitle.isEmpty()) scanner->topBarTitle = topBarTitle;
    stack->pushViewController(scanner, true);
}

void OVMainVC::jumpToSetting() {
    if (platform::NavigationController *stack = navigationController())
        stack->pushViewController(new OVSetMainVC, true);
}

// The big button scans for a new customer and passes no title, so the scanner keeps its own.
void OVMainVC::didClickScanBtn() {
    pushScanner(ScanType::NewCustomer);
}

void OVMainVC::didClickAddBtn() {
    if (platform::NavigationController *stack = navigationController())
        stack->pushViewController(new OVNewCustomerVC, true);
}

void OVMainVC::didClickVirtualCallBtn() {
    if (platform::NavigationController *stack = navigationController())
        stack->pushViewController(new OVVirtualCallController, true);
}

// Phone checking first loads the entrances so a gate can be picked; the card gate opens the
// scanner at once with no gate.
void OVMainVC::didClickCheckTicketBtn() {
    presentSystemSheet(
        this,
        {u"手机检票"_s, platform::guard(this, [this] { loadEntranceListForType(ScanType::HomeownerGate); })},
        {u"卡门"_s, platform::guard(this, [this] { pushScanner(ScanType::CardGate); })});
}

// The record row pushes only while the screen still has a navigation stack.
void OVMainVC::turnToCashClicked() {
    presentSystemSheet(
        this, {u"余额转现金"_s, platform::guard(this, [this] { pushScanner(ScanType::TurnCash); })},
        {u"转现记录"_s, platform::guard(this, [this] {
             if (navigationController())
                 navigationController()->pushViewController(new OVTurnCashRecordController, true);
         })});
}

// Both rows share one guarded opener. Each row asks the interface for its page address only when
// tapped, then pushes a web page for it.
void OVMainVC::showOrderBooksSheet() {
    auto openPage = platform::guard(this, [this](const QString &url) {
        if (!navigationController()) return;
        auto *web = new HLWebViewController;
        web->setUrl(url);
        navigationController()->pushViewController(web, true);
    });
    presentCustomSheet(this,
                       {u"发放订单本"_s,
                        [openPage]() mutable { openPage(OVInterface::sharedInterface().sendOrderBooks()); }},
                       {u"订单本查询"_s,
                        [openPage]() mutable { openPage(OVInterface::sharedInterface().orderBooksList()); }});
}

// Checking reuses the scanner with the welfare type and its own title; the record row pushes the
// record list.
void OVMainVC::showWelfareSheet() {
    presentCustomSheet(
        this, {u"核销"_s, platform::guard(this, [this] { pushScanner(ScanType::Welfare, u"福利核销"_s); })},
        {u"核销记录"_s, platform::guard(this, [this] {
             if (navigationController())
                 navigationController()->pushViewController(new HLWelfareCheckRecordController, true);
         })});
}

// Shows a loading HUD, fetches the ticket entrances, then picks the gate. A failure replaces the
// HUD with the server's message. With no entrance the scanner opens without a gate, and with one
// it opens for that gate. With two or more a chooser is presented, and the scanner opens only from
// the chooser's dismissal.
void OVMainVC::loadEntranceListForType(ScanType type) {
    hl_showActivityMessage(view(), u"加载中"_s);
    requests_.own(OVBaseReq::ticketEntranceListRequest(platform::guard(
        this, [this, type](bool success, const QList<OVTicketEntrance> &list, const QString &message) {
            if (!success) {
                hl_showMessage(view(), message);
                return;
            }
            hl_hideHUD(view());
            // Only where it was asked for: another screen on top means the staff member moved on.
            if (!hl_isOnTop(this)) return;
            if (list.size() < 2) {
                // 0 entrances give no gate; 1 entrance gives its only gate, with no chooser.
                openScanner(type, list.isEmpty() ? std::nullopt : std::optional(list.first()));
                return;
            }
            auto *chooser = new OVChooseTicketGateController(list);
            chooser->setModalPresentationStyle(platform::ModalPresentationStyle::Custom);
            chooser->sureHandle = platform::guard(
                this, [this, type](OVChooseTicketGateController *chosen, const OVTicketEntrance &gate) {
                    // The scanner is pushed from the dismissal's completion, so the chooser is
                    // already gone when it opens.
                    chosen->dismissViewController(
                        false, platform::guard(this, [this, type, gate] { openScanner(type, gate); }));
                });
            presentViewController(chooser, true);
        })));
}

// Pushes the scanner with the gate when there is one. Only with a gate does the bar title read
// homeowner or seller gate plus the gate's name; without one the scanner keeps its own title.
void OVMainVC::openScanner(ScanType type, const std::optional<OVTicketEntrance> &entrance) {
    platform::NavigationController *stack = navigationController();
    if (!stack) return;
    auto *scanner = new HLBarScanController;
    scanner->codeScanFromType = scanTypeCode(type);
    scanner->ticketEntrance = entrance;
    if (entrance)
        scanner->topBarTitle =
            (type == ScanType::HomeownerGate ? u"业主-检票口 %1"_s : u"商家-检票口 %1"_s).arg(entrance->name);
    stack->pushViewController(scanner, true);
}

// The HUD is hidden on every reply before anything else. A reply with no fair id shows a no-event
// message, and the sheet opens only while this screen is still on top.
void OVMainVC::reqForSaleTicketCurrentFire() {
    hl_showActivityMessage(view(), u"获取当前活动中"_s);
    requests_.own(OVBaseReq::sceneReqForCurrentFair(platform::guard(
        this, [this](bool success, const std::optional<QString> &fairId, const QString &message) {
            hl_hideHUD(view());
            if (!success) {
                hl_showMessageWithGestureEnable(view(), message);
                return;
            }
            if (!fairId) {
                hl_showMessageWithGestureEnable(view(), u"暂无活动"_s);
                return;
            }
            if (!hl_isOnTop(this)) return;
            displaySaleTicketSheetWithFireId(*fairId);
        })));
}

// Both rows carry the fair id to the screen they push: ticket selling, or my sale records.
void OVMainVC::displaySaleTicketSheetWithFireId(const QString &fireId) {
    presentCustomSheet(this,
                       {u"现场售票"_s, platform::guard(this,
                                                       [this, fireId] {
                                                           if (!navigationController()) return;
                                                           auto *sale = new OVTicketSaleController;
                                                           sale->fireId = fireId;
                                                           navigationController()->pushViewController(sale,
                                                                                                      true);
                                                       })},
                       {u"我的售票记录"_s, platform::guard(this, [this, fireId] {
                            if (!navigationController()) return;
                            auto *records = new OVTicketSaleRecordController;
                            records->fireId = fireId;
                            navigationController()->pushViewController(records, true);
                        })});
}

void OVMainVC::checkIsRedeemOpen() {
    // Only an answer switches anything: a failure leaves the grid as it stands.
    requests_.own(OVBaseReq::sceneReqForMainSwitches(
        platform::guard(this, [this](bool success, const OVMainSwitchModel &switches, const QString &) {
            if (!success) return;
            // The notes are stored before the grid is rebuilt, so a Redeem tap on the new grid
            // finds them.
            duijiangNoteState = switches.duijiangNoteState;
            duijiangNoteList = switches.duijiangNoteList;
            // Row first, then grid; each replaces what the first build placed.
            configActionBtns(switches.checkTicketShow);
            setupMenuViewWithRedeemShow(switches.redeemShow, switches.saleTicketShow, switches.booksShow);
        })));
}

// The notice answers are captured when the check starts. The alert shows only when the server's
// client version is newer than the app's short version.
void OVMainVC::checkNewVersion() {
    auto offerUpdate = platform::guard(
        this, [this, answers = ov_newVersionNoticeAnswers()](const QString &clientVersion,
                                                             const QString &download, const QString &remark) {
            if (ov_isNewerVersion(clientVersion, platform::DeviceInfo::shortVersion()))
                ov_presentNewVersionAlert(this, remark, download, answers);
        });
    // The request starts off the main thread; its finish block comes back on it. The version is kept even
    // when the screen has gone.
    platform::dispatch::global([offerUpdate] {
        OVBaseReq::loginReqForCheckNewVersionFinishRequest(
            [offerUpdate](bool, const QString &clientVersion, const QString &download, const QString &remark,
                          const QString &) mutable {
                orvoUser()->client_version = clientVersion;
                offerUpdate(clientVersion, download, remark);
            });
    });
}

// Made on first use and owned by this screen, set to the best navigation accuracy with a timeout
// of 5; later calls return the same manager.
platform::location::LocationManager *OVMainVC::locationManager() {
    if (!locationManager_) {
        locationManager_ = new platform::location::LocationManager(this);
        locationManager_->desiredAccuracy = platform::location::LocationManager::Accuracy::BestForNavigation;
        locationManager_->locationTimeout = 5;
    }
    return locationManager_;
}

// Locates only while no search city is stored; a failed look-up, giving no coordinate, does
// nothing.
void OVMainVC::preLocateCurrentLocationInfo() {
    if (!orvoUser()->poiSearchCity().isEmpty()) return;
    locationManager()->requestLocation(
        platform::guard(this, [this](const std::optional<QGeoCoordinate> &coordinate) {
            if (coordinate) startPoiSearchWithLocationCoorDinate(*coordinate);
        }));
}

// Turns the coordinate into a city. A failed reply or an empty city changes nothing. Otherwise the
// city goes to the user and to the defaults under the location-city key, and the defaults are
// flushed. The block uses nothing of the screen.
void OVMainVC::startPoiSearchWithLocationCoorDinate(const QGeoCoordinate &coordinate) {
    requests_.own(OVBaseReq::other_requestForPoiSearchWithLocationCoorDinate(
        coordinate, platform::guard(this, [](bool success, const QList<platform::MapPlace> &,
                                             const std::optional<platform::MapPlace> &, const QString &city,
                                             const QString &) {
            if (!success || city.isEmpty()) return;
            orvoUser()->setPoiSearchCity(city);
            platform::UserDefaults::standard().setValue(
                ov_userDefaluts(u"OVUserDefaultsKeyOfLocationCityS"_s), city);
            platform::UserDefaults::standard().synchronize();
        })));
}
