/*
 * Builds the redemption screen and hands most of its work to three parts made in createParts: the
 * scanner part, the commit-alerts part and the look-ups part. Each part gets a shared screen side
 * plus callbacks back into this controller. Construction makes the parts and installs the scanner
 * before the view loads. viewDidLoad then opens the alert slot to scans, fills the tab titles,
 * lays out the top shade, the paged lists, the code strip and the back button, and sends the first
 * fair-list or announce-list request with an empty code. Lists are made per page on demand and
 * kept by list type in lists_. busy() joins a pending look-up with any list's pending commit to
 * hold tab changes, and the rest of the public methods forward to a part.
 */
#include "gifts/HLRedeemContainerController.h"

#include "gifts/HLInputAlertController.h"
#include "gifts/HLRedeemCommitAlerts.h"
#include "gifts/HLRedeemListController.h"
#include "gifts/HLRedeemLookups.h"
#include "gifts/HLRedeemScanner.h"
#include "gifts/HLRedeemScannerMetrics.h"
#include "gifts/HLRedeemTab.h"
#include "gifts/HLRedeemTopShade.h"
#include "platform/device/DeviceInfo.h"
#include "platform/foundation/Guard.h"
#include "platform/foundation/Json.h"
#include "platform/system/StatusBar.h"
#include "platform/ui/Button.h"
#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/Font.h"
#include "platform/ui/NavigationController.h"
#include "uikit/HLCollectionView.h"
#include "uikit/HLPagedContainerView.h"
#include "uikit/HLTabTitleBar.h"
#include "uikit/OVAlertView.h"
#include "uikit/UIColor+HLHexString.h"
#include "uikit/UIViewController+HLOnTop.h"

using platform::ConstraintMaker;
using namespace Qt::StringLiterals;
using namespace HLRedeemTab;

namespace {

const QString kCodeFieldPlaceholder = u"输入门票/订单/礼品编码"_s;
const QString kRed = u"#E31E32"_s;
// The code-field return handler in the scanning file keeps its own constant of the same name, and
// it recognises the strip's field only by this tag, so the two values must stay equal.
constexpr int kCodeFieldTag = 1;
// The white strip sits right under the scanner, and the list container starts at scannerHeight()
// plus this height, so both layouts depend on it.
constexpr double kCodeStripHeight = 55;

}  // namespace

HLRedeemContainerController::HLRedeemContainerController(QObject *parent) : platform::ViewController(parent) {
    commonInit();
}

// redeemCtlType_ and jieJiangParamer_ are set in the initialiser list before commonInit runs,
// because createParts reads both: the announce flag for the commit part and the parameters for the
// look-ups part.
HLRedeemContainerController::HLRedeemContainerController(quint64 ctlType, const QVariantMap &jieJiangParamer,
                                                         QObject *parent)
    : platform::ViewController(parent), redeemCtlType_(ctlType), jieJiangParamer_(jieJiangParamer) {
    commonInit();
}

// Members are destroyed in reverse order of declaration, so lookups_, commit_ and scanner_ go
// before alerts_, the lists and the views they reach.
HLRedeemContainerController::~HLRedeemContainerController() = default;

// The view loads as the scanner puts its frame over it, so the first fair-list or announce-list request is
// out while the screen is made.
void HLRedeemContainerController::commonInit() {
    // The parts must exist before the scanner is installed, and the title only needs
    // redeemCtlType_, which the constructor has already set.
    createParts();
    setTitle(HLRedeemTab::title(redeemCtlType_ == Announce ? JieJiang : Redeem));
    scanner_->install();
}

void HLRedeemContainerController::createParts() {
    // Every part gets the list through this lambda, so each call sees the tab on show at that
    // moment rather than a list fixed at creation.
    const HLRedeemScreenSide side{this, &alerts_, [this] { return currentDisplayCtl(); }};
    // These callbacks read lookups_, which is created further down, so the scanner part must not
    // call them before createParts returns.
    scanner_ = std::make_unique<HLRedeemScanner>(HLRedeemScanner::Screen{
        side, [this](const QString &code) { handBarcodeResult(code); }, [this] { return busy(); },
        [this](const QString &code) { return lookups_->isLookingUp(code); }});
    // The commit part learns whether this is announce mode, reads the fair of the current ticket
    // (empty without one) and gets a way to open an announce screen with a commit's parameters.
    commit_ = std::make_unique<HLRedeemCommitAlerts>(HLRedeemCommitAlerts::Screen{
        side, redeemCtlType_ == Announce, this,
        [this] { return currentTicketItem() ? currentTicketItem()->fairId : QString(); },
        [this](const QVariantMap &paramer) {
            auto *announce = new HLRedeemContainerController(Announce, paramer);
            // Without a navigation controller the new announce screen has nowhere to go and is
            // deleted at once, since it was made with no parent.
            if (platform::NavigationController *navigation = navigationController())
                navigation->pushViewController(announce, true);
            else
                delete announce;
        }});
    // The look-ups part can re-run the dispatch of a code, re-arm the scanner after the delay,
    // open the amount alert for an order and ask for the traffic-source note.
    lookups_ = std::make_unique<HLRedeemLookups>(
        HLRedeemLookups::Screen{
            side, [this](const QString &code) { checkScanResult(code); }, [this] { delayRestartScanner(); },
            [this](const HLRedeemOrderRef &order) { displayInputMoneyAlertCtlWithOrder(order); },
            [this] {
                // The note is asked for only when the home screen set state 1 and gave at least
                // one text to choose from.
                if (duijiangNoteState == 1 && !duijiangNoteList.isEmpty()) displayUpdateInfoAlert();
            }},
        jieJiangParamer_);
}

void HLRedeemContainerController::viewDidLoad() {
    setBackSwipeEnabled(false);
    setPrefersNavigationBarHidden(true);
    view()->setBackgroundColor(Qt::white);
    // The scan handler drops every read while the alert slot refuses scans, so the gate is opened
    // here before the scanner is set up.
    alerts_.acceptScans();
    // In ordinary mode there is one title per list type from Redeem through Chargeback, so a tab
    // index equals its list type in makeList. Announce mode has a single tab.
    if (redeemCtlType_ == Announce)
        titles_ = QStringList{HLRedeemTab::title(JieJiang)};
    else
        for (quint64 type = Redeem; type <= Chargeback; ++type) titles_.append(HLRedeemTab::title(type));
    scanner_->setupScanner();
    setupViews();
    createNavBtn();
    // The first request carries an empty code, so it only loads the fairs or the announce list and
    // dispatches nothing.
    if (redeemCtlType_ == Announce)
        reqForJieJiangDataWithScanResult(QString());
    else
        reqForFairListWithScanResult(QString());
}

int HLRedeemContainerController::preferredStatusBarStyle() const {
    return platform::system::StatusBar::kStyleLightContent;
}

void HLRedeemContainerController::setupViews() {
    const double width = platform::DeviceInfo::screenSize().width();
    const bool safe = HLRedeemScannerMetrics::hasBottomSafeArea();
    // On devices with a bottom safe area the shade is 24 taller (98 against 74), the same 24 by
    // which the tab bar and back button drop (44 against 20).
    view()->addSubview(new HLRedeemTopShade(QRectF(0, 0, width, safe ? 98 : 74), safe ? 108 : 84));
    createTabs();
    createCodeStrip();
}

void HLRedeemContainerController::createTabs() {
    platform::View *root = view();
    const double top = HLRedeemScannerMetrics::hasBottomSafeArea() ? 44 : 20;

    listContainerView_ = new HLPagedContainerView;
    root->addSubview(listContainerView_);
    // The list container starts below the scanner and the 55-high code strip and fills the rest of
    // the screen.
    ConstraintMaker::make(listContainerView_)
        .top(root->anchors().top, scannerHeight() + kCodeStripHeight)
        .left(root->anchors().left)
        .right(root->anchors().right)
        .bottom(root->anchors().bottom);
    // Pages change only through the title bar, which may refuse a change.
    listContainerView_->scrollView()->setScrollEnabled(false);
    // Pages are made on demand: the container asks for one page per title and builds each with
    // makeList.
    listContainerView_->numberOfLists = [this] { return int(titles_.size()); };
    listContainerView_->initListAtIndex = [this](int index) { return makeList(index); };

    categoryView_ = new HLTabTitleBar;
    categoryView_->setBackgroundColor(Qt::transparent);
    categoryView_->titleFont = platform::Font::system(16);
    categoryView_->titleColor = Qt::white;
    categoryView_->titleSelectedFont = platform::Font::boldSystem(17);
    categoryView_->titleSelectedColor = colorWithHexString(kRed);
    categoryView_->titleColorGradientEnabled = false;
    categoryView_->cellSpacing = 20;
    // The first title clears the back button beside the bar.
    categoryView_->contentEdgeInsetLeft = 20;
    categoryView_->indicatorColor = colorWithHexString(kRed);
    categoryView_->indicatorSize = {15, 2};
    categoryView_->indicatorBottomOffset = 8;
    categoryView_->indicator()->setCornerRadius(1);
    root->addSubview(categoryView_);
    // The bar starts 22 from the left edge, and with its 20 inset the first title clears the
    // 44-wide back button.
    ConstraintMaker::make(categoryView_)
        .top(root->anchors().top, top)
        .left(root->anchors().left, 22)
        .right(root->anchors().right)
        .height(44);
    categoryView_->setTitles(titles_);
    // A false answer refuses the tap. When the staff member confirms a clearing later, selectTab
    // moves the bar and the pages itself.
    categoryView_->canClickItem = [this](int index) { return shouldSelectTab(index); };
    // Scrolling is disabled on the container, so the pages follow the bar only through this
    // callback and selectTab.
    categoryView_->didClickSelectedItem = [this](int index) { listContainerView_->scrollToIndex(index); };
    // Loaded after the titles are set, so the page count matches the bar.
    listContainerView_->reloadData();
}

platform::ViewController *HLRedeemContainerController::makeList(int index) {
    // In announce mode the only page holds the JieJiang list whatever its index; otherwise the
    // index is the list type.
    const quint64 type = redeemCtlType_ == Announce ? quint64(JieJiang) : quint64(index);
    auto *list = new HLRedeemListController;
    list->setDelegate(this);
    list->setListType(type);
    // Only types that fit the 7 slots are recorded. The slot is a QPointer, so a list that has
    // been destroyed reads back as null.
    if (type < lists_.size()) lists_[type] = list;
    return list;
}

void HLRedeemContainerController::createCodeStrip() {
    platform::View *root = view();
    auto *strip = new platform::View;
    strip->setBackgroundColor(Qt::white);
    root->addSubview(strip);
    ConstraintMaker::make(strip)
        .top(root->anchors().top, scannerHeight())
        .left(root->anchors().left)
        .right(root->anchors().right)
        .height(kCodeStripHeight);

    auto *field = new HLTextField;
    field->setTextFieldType(1);
    field->setKeyboardType(platform::KeyboardType::NumbersAndPunctuation);
    // Codes longer than 18 characters are cut at 18.
    field->maxLength = 18;
    // Codes come whole from a gun: one cut by a card would join the next and be cut at 18 digits.
    field->setTakesWholeLines(true);
    field->setTextColor(Qt::black);
    field->setFont(platform::Font::system(16));
    field->setAttributedPlaceholder(platform::AttributedString(
        kCodeFieldPlaceholder,
        {.font = platform::Font::system(14), .color = colorWithHexString(u"#BDBDBD"_s)}));
    field->setLeftView(new platform::View(QRectF(0, 0, 10, 30)), platform::ViewMode::Always);
    field->setClearButtonMode(platform::ViewMode::WhileEditing);
    field->setBorderWidth(0.5);
    field->setBorderColor(colorWithHexString(u"#CECECE"_s));
    field->setCornerRadius(3);
    field->setClipsToBounds(true);
    field->setTag(kCodeFieldTag);
    field->setHlDelegate(this);
    strip->addSubview(field);
    ConstraintMaker::make(field)
        .top(strip->anchors().top, 11)
        .left(strip->anchors().left, 16)
        .right(strip->anchors().right, -16)
        .height(33);
    // Kept so viewDidLayoutSubviews can raise the strip after each layout.
    codeStrip_ = strip;
    searchTextField_ = field;
}

void HLRedeemContainerController::createNavBtn() {
    platform::View *root = view();
    backButton_ = new platform::Button(platform::Button::Type::System);
    backButton_->setImage(platform::Image::named(u"icon_nav_back_white_normal"_s));
    backButton_->setImage(platform::Image::named(u"icon_nav_back_white_high"_s),
                          platform::Button::Highlighted);
    backButton_->setTitleColor(Qt::white);
    backButton_->setCornerRadius(5);
    connect(backButton_, &platform::Button::touchUpInside, this, &HLRedeemContainerController::navLeftClick);
    root->addSubview(backButton_);
    // Same top as the tab bar, 44 or 20 by safe area, pinned to the left edge in a 44 by 44
    // square.
    ConstraintMaker::make(backButton_)
        .top(root->anchors().top, HLRedeemScannerMetrics::hasBottomSafeArea() ? 44 : 20)
        .left(root->anchors().left)
        .size({44, 44});
}

void HLRedeemContainerController::viewWillAppear(bool) {
    // The camera's life follows the screen's: each appearance step goes to the scanner part.
    scanner_->viewWillAppear();
}

void HLRedeemContainerController::viewDidAppear(bool) {
    scanner_->viewDidAppear();
}

void HLRedeemContainerController::viewWillDisappear(bool) {
    scanner_->viewWillDisappear();
}

// The code field stays above the screen's waiting messages, which hold everything else: a code typed
// while a look-up is out waits in it for after the reply.
void HLRedeemContainerController::viewDidLayoutSubviews() {
    if (codeStrip_) view()->bringSubviewToFront(codeStrip_);
}

void HLRedeemContainerController::navLeftClick() {
    platform::NavigationController *navigation = navigationController();
    // Pop only when this screen is on top of a navigation stack; otherwise it was presented and
    // dismisses itself.
    if (navigation && navigation->topViewController() == this)
        navigation->popViewController(true);
    else
        dismissViewController(true);
}

// ---- The parts

platform::Button *HLRedeemContainerController::backButton() const {
    return backButton_;
}

HLTextField *HLRedeemContainerController::payInputTextField() const {
    return commit_->payInputTextField();
}

HLTextField *HLRedeemContainerController::orderInputTextField() const {
    return commit_->orderInputTextField();
}

platform::Button *HLRedeemContainerController::orderInputRightBtn() const {
    return commit_->orderInputRightBtn();
}

platform::Button *HLRedeemContainerController::knowBtn() const {
    return commit_->knowBtn();
}

platform::Button *HLRedeemContainerController::unKnowBtn() const {
    return commit_->unKnowBtn();
}

// ---- The lists

HLRedeemListController *HLRedeemContainerController::listCtl(quint64 listType) const {
    // A type past the 7 slots, a page never made or a list already destroyed all give nullptr.
    return listType < lists_.size() ? lists_[listType].data() : nullptr;
}

bool HLRedeemContainerController::busy() const {
    if (lookups_->lookUpOut()) return true;
    // A list's commit is out: what it sent is about to be cleared.
    for (const QPointer<HLRedeemListController> &list : lists_)
        if (list && list->isCommitting()) return true;
    return false;
}

HLRedeemListController *HLRedeemContainerController::currentDisplayCtl() const {
    // Announce mode ignores the tab bar and always uses the JieJiang list.
    if (redeemCtlType_ == Announce) return listCtl(JieJiang);
    // Before createTabs runs, neither view exists, so callers get nullptr.
    if (!categoryView_ || !listContainerView_) return nullptr;
    return qobject_cast<HLRedeemListController *>(
        listContainerView_->listAtIndex(categoryView_->selectedIndex()));
}

bool HLRedeemContainerController::shouldSelectTab(int index) {
    // A look-up's answer goes to the list on show, and the done alert names the tab of the commit: the
    // tab stays until the reply.
    if (busy()) return false;
    HLRedeemListController *list = currentDisplayCtl();
    // A tab with no list yet, or whose list has no ticket entered, switches at once with nothing
    // to lose.
    if (!list || !list->ticketInputed()) return true;
    // The tap is refused now. On confirmation the old list is cleared, if it still exists, and the
    // new tab is selected in code. For example, a tap on tab 2 while tab 0 holds a ticket clears
    // tab 0's list and then calls selectTab(2).
    askBeforeClearing([this, index, list = QPointer(list)] {
        if (list) list->clearAllData();
        selectTab(index);
    });
    return false;
}

void HLRedeemContainerController::askBeforeClearing(std::function<void()> confirmed,
                                                    std::function<void()> declined) {
    auto answered = [confirmed = std::move(confirmed), declined = std::move(declined)](OVAlertView *, bool,
                                                                                       qint64 button) {
        // Answer 1 runs confirmed; any other answer runs declined only if one was given.
        if (button == 1)
            confirmed();
        else if (declined)
            declined();
    };
    auto *alert = new OVAlertView(u"切换会清空当前已有数据，您确认切换？"_s, QString(),
                                  platform::guard(this, std::move(answered)), u"取消"_s, {u"确定"_s});
    alert->show();
}

void HLRedeemContainerController::selectTab(int index) {
    // Both views move, since the container has scrolling disabled and does not follow the bar on
    // its own.
    categoryView_->selectItemAtIndex(index);
    listContainerView_->scrollToIndex(index);
}

QString HLRedeemContainerController::currentFireIds() {
    // Lists in announce mode get no fairs even after the fair list has come.
    return redeemCtlType_ == Announce ? QString() : fairIds();
}

void HLRedeemContainerController::shouldPopWithAccessDisable() {
    // Without a navigation controller this does nothing.
    if (platform::NavigationController *navigation = navigationController())
        navigation->popViewController(true);
}

platform::NavigationController *HLRedeemContainerController::fetchCurrentNavCtl() {
    return navigationController();
}

// ---- What the parts hold, handed on

const QString &HLRedeemContainerController::fairIds() const {
    return lookups_->fairIds();
}

const std::optional<HLRedeemTicketItem> &HLRedeemContainerController::currentTicketItem() const {
    return lookups_->currentTicketItem();
}

const HLRedeemOrderRef &HLRedeemContainerController::currentOrderItem() const {
    return commit_->currentOrderItem();
}

const QVariantMap &HLRedeemContainerController::listCommitBackParamer() const {
    return commit_->listCommitBackParamer();
}

void HLRedeemContainerController::reqForFairListWithScanResult(const QString &text) {
    lookups_->reqForFairListWithScanResult(text);
}

void HLRedeemContainerController::reqForTicketInfoWithNum(const QString &num, bool isPhone) {
    lookups_->reqForTicketInfoWithNum(num, isPhone);
}

void HLRedeemContainerController::reqForAutoCreateTicketByPhone(const QString &phone) {
    lookups_->reqForAutoCreateTicketByPhone(phone);
}

void HLRedeemContainerController::reqForIOUGifts(const HLRedeemTicketItem &ticket) {
    lookups_->reqForIOUGifts(ticket);
}

void HLRedeemContainerController::updateTicketInfo(const HLRedeemTicketItem &ticket) {
    lookups_->updateTicketInfo(ticket);
}

void HLRedeemContainerController::reqForOrderInfoWithTicket(const QString &num) {
    lookups_->reqForOrderInfoWithTicket(num);
}

void HLRedeemContainerController::reqForGiftInfoWithGift(const QString &code) {
    lookups_->reqForGiftInfoWithGift(code);
}

void HLRedeemContainerController::reqForJieJiangDataWithScanResult(const QString &text) {
    lookups_->reqForJieJiangDataWithScanResult(text);
}

void HLRedeemContainerController::displayChooseTypeAlertCtl(const HLRedeemGiftRef &gift) {
    lookups_->displayChooseTypeAlertCtl(gift);
}

void HLRedeemContainerController::alertCancelClick() {
    lookups_->alertCancelClick();
}

void HLRedeemContainerController::alertLeftClick() {
    lookups_->alertLeftClick();
}

void HLRedeemContainerController::alertRightClick() {
    lookups_->alertRightClick();
}

void HLRedeemContainerController::displayUpdateInfoAlert() {
    auto *note = new HLInputAlertController;
    // Each JSON entry is passed on as text through platform::textValue.
    for (const QJsonValue &text : duijiangNoteList) note->duijiangNoteList.append(platform::textValue(text));
    note->fairIds = fairIds();
    // Without a current ticket the note carries an empty ticket number.
    note->ticketNum = currentTicketItem() ? currentTicketItem()->ticketNum : QString();
    hl_presentIfOnTop(this, note, false);
}

void HLRedeemContainerController::shouldDisplaySuccessAlertCtl(quint64 alertType,
                                                               const QVariantMap &backParamer) {
    commit_->shouldDisplaySuccessAlertCtl(alertType, backParamer);
}

void HLRedeemContainerController::doneAlertLeftClick() {
    commit_->doneAlertLeftClick();
}

void HLRedeemContainerController::doneAlertRightClick() {
    commit_->doneAlertRightClick();
}

void HLRedeemContainerController::displayInputMoneyAlertCtlWithOrder(const HLRedeemOrderRef &order) {
    commit_->displayInputMoneyAlertCtlWithOrder(order);
}

void HLRedeemContainerController::clickKnowBtn() {
    commit_->clickKnowBtn();
}

void HLRedeemContainerController::clickUnKnowBtn() {
    commit_->clickUnKnowBtn();
}

void HLRedeemContainerController::inputAlertRightClick() {
    commit_->inputAlertRightClick();
}

void HLRedeemContainerController::reqForSetOrderPrice() {
    commit_->reqForSetOrderPrice();
}

void HLRedeemContainerController::hl_textFieldTextChange(HLTextField *field) {
    // Every field that has this controller as delegate reports here, the code field included, so
    // amountEdited is handed the field itself.
    commit_->amountEdited(field);
}
