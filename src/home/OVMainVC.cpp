#include "home/OVMainVC.h"

#include "AppEntry/AppDelegate.h"
#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseParser.h"
#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseReq.h"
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
#include "platform/foundation/Json.h"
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
#include "uikit/UIViewController+InterfaceOrientationsConfig.h"
#include "visits/OVBusTransferController.h"
#include "visits/OVDataVisitController.h"
#include "visits/OVVirtualCallController.h"
#include "welfare/HLWelfareCheckRecordController.h"

#include <QJsonObject>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

struct SheetAction {
    QString title;
    std::function<void()> handler;
};

// The platform's own action sheet: no title, black action titles.
void presentSystemSheet(platform::ViewController *presenter, const SheetAction &first,
                        const SheetAction &second) {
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

// A switch of the server is on when its value, read as text, is the integer 1.
bool switchIsOn(const QJsonValue &value) {
    return platform::intValue(QJsonValue(platform::textValue(value))) == 1;
}

// A shortcut button of the row under the scan button.
platform::Button *makeShortcutButton(const QString &title, const QString &image) {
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
    AppDelegate *delegate = orvoDelegate();
    return delegate && delegate->window && delegate->window->safeAreaInsets().bottom() > 0;
}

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
    platform::ConstraintMaker::make(scanTitleLabel).center(scanBtn->anchors()).size({side - 60, side - 60});

    addBtn = makeShortcutButton(u"  新增"_s, u"icon_homepage_increase_pressed"_s);
    addBtn->setImageEdgeInsets({0, 15, 0, 40});
    connect(addBtn, &platform::Button::touchUpInside, this, &OVMainVC::didClickAddBtn);
    view()->addSubview(addBtn);

    virtualCallBtn = makeShortcutButton(u"  虚拟拨号"_s, u"icon_homepage_call_normal"_s);
    virtualCallBtn->setImageEdgeInsets({0, 5, 0, 0});
    connect(virtualCallBtn, &platform::Button::touchUpInside, this, &OVMainVC::didClickVirtualCallBtn);
    view()->addSubview(virtualCallBtn);

    configActionBtns(false);
}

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
        const double gap = (width - 200) / 3;
        place(addBtn, gap);
        place(virtualCallBtn, 2 * gap + 100);
        return;
    }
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

void OVMainVC::setupMenuViewWithRedeemShow(bool redeemShow, bool saleTicketShow, bool booksShow) {
    QList<quint64> types = {0, 1, 2, 3, 4, 5};
    if (redeemShow) types.append(6);
    if (saleTicketShow) types.append(7);
    if (booksShow) types.append(8);
    types << 9 << 10;
    QList<std::shared_ptr<OVMainBottomMenuModel>> items;
    for (quint64 type : types) items.append(OVMainBottomMenuModel::factoryMenuItemWithType(type));

    if (menuView) {
        menuView->removeFromSuperview();
        delete menuView.data();
    }
    const double width = platform::DeviceInfo::screenSize().width();
    menuView = new OVMainBottomMenuView(QRectF(0, 0, width, items.size() > 8 ? 300 : 200), items);
    view()->addSubview(menuView);
    platform::ConstraintMaker::make(menuView)
        .left(view()->anchors().left)
        .right(view()->anchors().right)
        .bottom(view()->anchors().bottom, hasBottomSafeArea() ? -34 : 0);
    menuView->didClickMenuViewBlock = [self = QPointer(this)](quint64 type) {
        if (self) self->didClickMenu(type);
    };
}

void OVMainVC::didClickMenu(quint64 type) {
    platform::NavigationController *stack = navigationController();
    if (!stack) return;
    switch (type) {
        case 0:
            stack->pushViewController(new OVMyCustomerVC, true);
            break;
        case 1:
            stack->pushViewController(new OVDataVisitController, true);
            break;
        case 2:
            stack->pushViewController(new OVBusTransferController, true);
            break;
        case 3:
            loadEntranceListForType(4);
            break;
        case 4:
            pushScanner(5, u"发放礼品"_s);
            break;
        case 5:
            turnToCashClicked();
            break;
        case 6: {
            auto *redeem = new HLRedeemContainerController;
            redeem->duijiangNoteState = duijiangNoteState;
            redeem->duijiangNoteList = duijiangNoteList;
            stack->pushViewController(redeem, true);
            break;
        }
        case 7:
            reqForSaleTicketCurrentFire();
            break;
        case 8:
            showOrderBooksSheet();
            break;
        case 9:
            pushScanner(7, u"发放商家礼品"_s);
            break;
        case 10:
            showWelfareSheet();
            break;
        default:
            break;
    }
}

void OVMainVC::pushScanner(qint64 type, const QString &topBarTitle) {
    platform::NavigationController *stack = navigationController();
    if (!stack) return;
    auto *scanner = new HLBarScanController;
    scanner->codeScanFromType = type;
    scanner->topBarTitle = topBarTitle;
    stack->pushViewController(scanner, true);
}

void OVMainVC::jumpToSetting() {
    if (platform::NavigationController *stack = navigationController())
        stack->pushViewController(new OVSetMainVC, true);
}

void OVMainVC::didClickScanBtn() {
    pushScanner(1);
}

void OVMainVC::didClickAddBtn() {
    if (platform::NavigationController *stack = navigationController())
        stack->pushViewController(new OVNewCustomerVC, true);
}

void OVMainVC::didClickVirtualCallBtn() {
    if (platform::NavigationController *stack = navigationController())
        stack->pushViewController(new OVVirtualCallController, true);
}

void OVMainVC::didClickCheckTicketBtn() {
    QPointer self(this);
    presentSystemSheet(this,
                       {u"手机检票"_s,
                        [self] {
                            if (self) self->loadEntranceListForType(2);
                        }},
                       {u"卡门"_s, [self] {
                            if (self) self->pushScanner(3);
                        }});
}

void OVMainVC::turnToCashClicked() {
    QPointer self(this);
    presentSystemSheet(this,
                       {u"余额转现金"_s,
                        [self] {
                            if (self) self->pushScanner(6);
                        }},
                       {u"转现记录"_s, [self] {
                            if (self && self->navigationController())
                                self->navigationController()->pushViewController(
                                    new OVTurnCashRecordController, true);
                        }});
}

void OVMainVC::showOrderBooksSheet() {
    QPointer self(this);
    const auto openPage = [self](const QString &url) {
        if (!self || !self->navigationController()) return;
        auto *web = new HLWebViewController;
        web->setUrl(url);
        self->navigationController()->pushViewController(web, true);
    };
    presentCustomSheet(
        this, {u"发放订单本"_s, [openPage] { openPage(OVInterface::sharedInterface().sendOrderBooks()); }},
        {u"订单本查询"_s, [openPage] { openPage(OVInterface::sharedInterface().orderBooksList()); }});
}

void OVMainVC::showWelfareSheet() {
    QPointer self(this);
    presentCustomSheet(this,
                       {u"核销"_s,
                        [self] {
                            if (self) self->pushScanner(8, u"福利核销"_s);
                        }},
                       {u"核销记录"_s, [self] {
                            if (self && self->navigationController())
                                self->navigationController()->pushViewController(
                                    new HLWelfareCheckRecordController, true);
                        }});
}

void OVMainVC::loadEntranceListForType(qint64 type) {
    hl_showActivityMessage(view(), u"加载中"_s);
    OVBaseReq::ticketEntranceListRequest([self = QPointer(this), type](bool success,
                                                                       const QList<OVTicketEntrance> &list,
                                                                       const QString &message) {
        if (!self) return;
        if (!success) {
            hl_showMessage(self->view(), message, 1.2);
            return;
        }
        hl_hideHUD(self->view());
        if (!self->isOnTop()) return;
        if (list.size() < 2) {
            self->openScanner(type, list.isEmpty() ? std::nullopt : std::optional(list.first()));
            return;
        }
        auto *chooser = new OVChooseTicketGateController(list);
        chooser->setModalPresentationStyle(platform::ModalPresentationStyle::Custom);
        chooser->sureHandle = [self, type](OVChooseTicketGateController *chosen,
                                           const OVTicketEntrance &gate) {
            chosen->dismissViewController(false, [self, type, gate] {
                if (self) self->openScanner(type, gate);
            });
        };
        self->presentViewController(chooser, true);
    });
}

void OVMainVC::openScanner(qint64 type, const std::optional<OVTicketEntrance> &entrance) {
    platform::NavigationController *stack = navigationController();
    if (!stack) return;
    auto *scanner = new HLBarScanController;
    scanner->codeScanFromType = type;
    scanner->ticketEntrance = entrance;
    if (entrance)
        scanner->topBarTitle = (type == 2 ? u"业主-检票口 %1"_s : u"商家-检票口 %1"_s).arg(entrance->name);
    stack->pushViewController(scanner, true);
}

bool OVMainVC::isOnTop() const {
    const platform::NavigationController *stack = navigationController();
    return stack && stack->topViewController() == this && !presentedViewController() &&
           !stack->presentedViewController();
}

void OVMainVC::reqForSaleTicketCurrentFire() {
    hl_showActivityMessage(view(), u"获取当前活动中"_s);
    const QVariantMap params = {{u"method"_s, QString::fromLatin1(OVReqMethod::kSceneGetSelectList)},
                                {u"all"_s, u"0"_s},
                                {u"nooutdate"_s, u"1"_s}};
    QPointer self(this);
    PXNetWorking::postWithUrl(
        OVInterface::sharedInterface().commonDomain(), false, params,
        [self](const QByteArray &reply) {
            OVBaseParser::parserUtilityWithData(
                reply, [self](int state, int, const QJsonValue &json, const QString &message) {
                    if (!self || state == OVBaseParser::StateSignInEnded) return;
                    if (state != OVBaseParser::StateSuccess) {
                        hl_showMessageWithGestureEnable(self->view(), message, 1.2);
                        return;
                    }
                    const QJsonArray fairs = json[u"data"_s].toArray();
                    if (fairs.isEmpty()) {
                        hl_showMessageWithGestureEnable(self->view(), u"暂无活动"_s, 1.2);
                        return;
                    }
                    hl_hideHUD(self->view());
                    if (!self->isOnTop()) return;
                    self->displaySaleTicketSheetWithFireId(platform::textValue(fairs.first()[u"id"_s]));
                });
        },
        [self](const platform::net::Error &) {
            if (self) hl_showMessageWithGestureEnable(self->view(), u"请求超时，请稍后重试"_s, 1.2);
        });
}

void OVMainVC::displaySaleTicketSheetWithFireId(const QString &fireId) {
    QPointer self(this);
    presentCustomSheet(this,
                       {u"现场售票"_s,
                        [self, fireId] {
                            if (!self || !self->navigationController()) return;
                            auto *sale = new OVTicketSaleController;
                            sale->fireId = fireId;
                            self->navigationController()->pushViewController(sale, true);
                        }},
                       {u"我的售票记录"_s, [self, fireId] {
                            if (!self || !self->navigationController()) return;
                            auto *records = new OVTicketSaleRecordController;
                            records->fireId = fireId;
                            self->navigationController()->pushViewController(records, true);
                        }});
}

void OVMainVC::checkIsRedeemOpen() {
    QPointer self(this);
    PXNetWorking::postWithUrl(
        OVInterface::sharedInterface().commonDomain(), false,
        {{u"method"_s, QString::fromLatin1(OVReqMethod::kSceneIsOpen)}},
        [self](const QByteArray &reply) {
            OVBaseParser::parserUtilityWithData(
                reply, [self](int state, int, const QJsonValue &json, const QString &) {
                    if (!self || state != OVBaseParser::StateSuccess) return;
                    const QJsonObject data = json[u"data"_s].toObject();
                    self->duijiangNoteState =
                        platform::intValue(QJsonValue(platform::textValue(data[u"duijiang_note_state"_s])));
                    self->duijiangNoteList = data[u"duijiang_sel_note"_s].toArray();
                    self->configActionBtns(switchIsOn(data[u"is_open"_s]));
                    self->setupMenuViewWithRedeemShow(switchIsOn(data[u"dui_jiang_state"_s]),
                                                      switchIsOn(data[u"entry_sell"_s]),
                                                      switchIsOn(data[u"draw_list"_s]));
                });
        },
        [](const platform::net::Error &) {});
}

void OVMainVC::checkNewVersion() {
    // The request starts off the main thread; its finish block comes back on it.
    platform::dispatch::global([self = QPointer(this)] {
        OVBaseReq::loginReqForCheckNewVersionFinishRequest([self](bool, const QString &clientVersion,
                                                                  const QString &download,
                                                                  const QString &remark, const QString &) {
            orvoUser()->client_version = clientVersion;
            if (!self || !ov_isNewerVersion(clientVersion, platform::DeviceInfo::shortVersion())) return;
            ov_presentNewVersionAlert(self, remark, download);
        });
    });
}

platform::location::LocationManager *OVMainVC::locationManager() {
    if (!locationManager_) {
        locationManager_ = new platform::location::LocationManager(this);
        locationManager_->desiredAccuracy = platform::location::LocationManager::Accuracy::BestForNavigation;
        locationManager_->locationTimeout = 5;
    }
    return locationManager_;
}

void OVMainVC::preLocateCurrentLocationInfo() {
    if (!orvoUser()->poiSearchCity().isEmpty()) return;
    locationManager()->requestLocation(
        [self = QPointer(this)](const std::optional<QGeoCoordinate> &coordinate) {
            if (self && coordinate) self->startPoiSearchWithLocationCoorDinate(*coordinate);
        });
}

void OVMainVC::startPoiSearchWithLocationCoorDinate(const QGeoCoordinate &coordinate) {
    OVBaseReq::other_requestForPoiSearchWithLocationCoorDinate(
        coordinate, [self = QPointer(this)](bool success, const QList<platform::MapPlace> &,
                                            const std::optional<platform::MapPlace> &, const QString &city,
                                            const QString &) {
            if (!self || !success || city.isEmpty()) return;
            orvoUser()->setPoiSearchCity(city);
            platform::UserDefaults::standard().setValue(
                ov_userDefaluts(u"OVUserDefaultsKeyOfLocationCityS"_s), city);
            platform::UserDefaults::standard().synchronize();
        });
}
