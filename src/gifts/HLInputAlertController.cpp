/*
 * Presents, over the full screen, a 60% black backdrop with a white card: a title, a table of
 * duijiangNoteList, "确定" and a hidden "取消". duijiangNoteList must be filled before the view loads,
 * because createUI sizes the table from it. Tapping a row stores its note in titleText, reloads
 * the table to move the check mark and enables "确定". "确定" posts fairIds, ticketNum and titleText
 * under a submit guard. Success closes the card; failure shows the server's message and brings out
 * "取消" beside "确定".
 */
#include "gifts/HLInputAlertController.h"

#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseReq+Redeem.h"
#include "gifts/HLInputAlertCell.h"
#include "platform/device/DeviceInfo.h"
#include "platform/foundation/Guard.h"
#include "platform/ui/AttributedString.h"
#include "platform/ui/Button.h"
#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "uikit/UIColor+Theme.h"
#include "uikit/UIImage+HLColorImage.h"
#include "uikit/UIView+HLProgressHUD.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

const QString kCell = u"HLInputAlertCell"_s;
constexpr double kSideInset = 40;
constexpr double kButtonHeight = 52;
// The card's parts around its list: title inset and height, gap, gap above the buttons, buttons.
constexpr double kCardChrome = 28 + 20 + 17 + 19 + kButtonHeight;
constexpr double kCardRise = -30;     // the card sits this far above the centre
constexpr double kScreenMargin = 20;  // the least room between the card and the safe area

// The card's width, which the table and its rows share; a 375-point screen gives 295.
double cardWidth() {
    return platform::DeviceInfo::screenSize().width() - 2 * kSideInset;
}

// Every band button shows a grey title when disabled, over a plain background image, and is added
// to the card without constraints, so placeButtons must place it.
platform::Button *bandButton(platform::View *card, const QString &title) {
    auto *button = new platform::Button(platform::Button::Type::System);
    button->setTitle(title);
    button->titleLabel()->setFont(platform::Font::boldSystem(17));
    button->setTitleColor(textBlackColor());
    button->setTitleColor(textLightGrayColor(), platform::Button::Disabled);
    button->setBackgroundImage(hl_imageWithColor(commonBackgroundColor()));
    card->addSubview(button);
    return button;
}

}  // namespace

HLInputAlertController::HLInputAlertController(QObject *parent) : platform::ViewController(parent) {}

platform::ModalPresentationStyle HLInputAlertController::modalPresentationStyle() const {
    return platform::ModalPresentationStyle::OverFullScreen;
}

void HLInputAlertController::viewDidLoad() {
    createUI();
}

void HLInputAlertController::createUI() {
    platform::View *root = view();
    // 255 * 0.6 rounds to an alpha of 153.
    root->setBackgroundColor(QColor(0, 0, 0, qRound(255 * 0.6)));

    cardView = new platform::View();
    cardView->setBackgroundColor(Qt::white);
    cardView->setCornerRadius(10);
    cardView->setClipsToBounds(true);
    root->addSubview(cardView);

    auto *title = new platform::Label();
    title->setAttributedText(platform::AttributedString(
        u"自然流量来源："_s, {.font = platform::Font::boldSystem(17), .color = textBlackColor()}));
    cardView->addSubview(title);
    platform::ConstraintMaker::make(title)
        .top(cardView->anchors().top, 28)
        .left(cardView->anchors().left, 26)
        .right(cardView->anchors().right, -26)
        .height(20);

    createTable();
    // The card stays on the screen whatever the list's length: a long list scrolls inside it, so "确定"
    // and, after a failure, "取消" are always in reach.
    const double tableHeight = std::min(std::max(200.0, rowsHeight()), roomForTable());
    platform::ConstraintMaker::make(listTableView)
        .top(title->anchors().bottom, 17)
        .left(cardView->anchors().left)
        .right(cardView->anchors().right)
        .height(tableHeight);

    doneBtn = bandButton(cardView, u"确定"_s);
    doneBtn->setEnabled(false);
    connect(doneBtn, &platform::Button::touchUpInside, this, &HLInputAlertController::doneBtnClicked);
    cancelBtn = bandButton(cardView, u"取消"_s);
    cancelBtn->setHidden(true);
    connect(cancelBtn, &platform::Button::touchUpInside, this, &HLInputAlertController::cancelBtnClicked);
    placeButtons(false);

    platform::ConstraintMaker::make(cardView)
        .left(root->anchors().left, kSideInset)
        .right(root->anchors().right, -kSideInset)
        .centerY(root->anchors().centerY, kCardRise)
        .height(kCardChrome + tableHeight);
}

void HLInputAlertController::createTable() {
    auto *table = new platform::TableView(platform::TableView::Style::Plain);
    table->setBackgroundColor(Qt::white);
    table->setSeparatorColor(tableViewSeparatorColor());
    table->setSeparatorInset({0, 26, 0, 26});
    table->setTableFooterView(new platform::View);
    table->registerClass<HLInputAlertCell>(kCell);
    table->dataSource.numberOfRows = [this](platform::TableView *, int) {
        // The row count is read from the list on each reload, so it follows later changes to
        // duijiangNoteList.
        return int(duijiangNoteList.size());
    };
    table->dataSource.cellForRow = [this](platform::TableView *tv, platform::IndexPath path) {
        auto *cell = static_cast<HLInputAlertCell *>(tv->dequeueReusableCell(kCell, path));
        const QString note = duijiangNoteList.value(path.row);
        // The null check keeps any row from being checked before a tap, since a null QString
        // compares equal to an empty note.
        cell->configList(note, !titleText.isNull() && note == titleText);
        return cell;
    };
    table->delegate.heightForRow = [this](platform::TableView *, platform::IndexPath path) {
        // Rows are measured at the card's width, because the table spans the card from edge to
        // edge.
        return HLInputAlertCell::heightFor(duijiangNoteList.value(path.row), cardWidth());
    };
    table->delegate.didSelectRow = [this](platform::TableView *tv, platform::IndexPath path) {
        tv->deselectRow(path, true);
        // Taps outside the list are ignored, so titleText always holds one of the offered notes.
        if (path.row < 0 || path.row >= duijiangNoteList.size()) return;
        titleText = duijiangNoteList.at(path.row);
        tv->reloadData();
        doneBtn->setEnabled(true);
    };
    cardView->addSubview(table);
    listTableView = table;
}

// The tallest list for which the card, raised above the centre, keeps its margin inside the safe area.
double HLInputAlertController::roomForTable() {
    const QMarginsF safe = platform::DeviceInfo::safeAreaInsets();
    // With the card raised 30, the top gap is half the free height minus 30 and the bottom gap is
    // half plus 30, so the larger requirement sets the edge; a screen 812 tall with insets of 44
    // and 34 gives max(74, 4) + 20 = 94 and room of 812 - 188 - 136 = 488.
    const double edge = std::max(safe.top() - kCardRise, safe.bottom() + kCardRise) + kScreenMargin;
    return platform::DeviceInfo::screenSize().height() - 2 * edge - kCardChrome;
}

double HLInputAlertController::rowsHeight() const {
    double height = 0;
    for (const QString &note : duijiangNoteList) height += HLInputAlertCell::heightFor(note, cardWidth());
    return height;
}

// "确定" spans the card; once a post has failed, "取消" takes the left half.
void HLInputAlertController::placeButtons(bool withCancel) {
    cancelBtn->setHidden(!withCancel);
    // "确定" hangs on "取消", so "取消" is placed first.
    if (withCancel) {
        platform::ConstraintMaker::remake(cancelBtn)
            .left(cardView->anchors().left)
            .bottom(cardView->anchors().bottom)
            .width(cardWidth() / 2)
            .height(kButtonHeight);
    }
    // Remaking replaces the previous constraints, so switching from full width to the right half
    // leaves no conflict.
    platform::ConstraintMaker::remake(doneBtn)
        .left(withCancel ? cancelBtn->anchors().right : cardView->anchors().left)
        .right(cardView->anchors().right)
        .bottom(cardView->anchors().bottom)
        .height(kButtonHeight);
    // Asks for a new layout so the moved buttons take their places at once.
    cardView->setNeedsLayout();
}

void HLInputAlertController::doneBtnClicked() {
    reqForJieJiangData();
}

void HLInputAlertController::cancelBtnClicked() {
    dismissViewController(false);
}

void HLInputAlertController::reqForJieJiangData() {
    // A second tap while a post is in flight is dropped here.
    if (!saving_.begin()) return;
    hl_showActivity(view());
    requests_.own(OVBaseReq::redeemSaveNote(
        fairIds, ticketNum, titleText,
        saving_.end(platform::guard(this, [this](bool success, const QString &message) {
            // On failure the card stays open for another try; on success the activity indicator is
            // hidden and the card closes without animation.
            if (!success) {
                postFailed(message);
                return;
            }
            hl_hideHUD(view());
            dismissViewController(false);
        }))));
}

void HLInputAlertController::postFailed(const QString &message) {
    hl_hideHUD(view());
    hl_showMessageWithGestureEnable(view(), message);
    // From here on "取消" holds the left half and "确定" the right.
    placeButtons(true);
}
