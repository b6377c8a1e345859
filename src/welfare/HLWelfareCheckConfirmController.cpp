/*
 * Runs the cash-back verification form. configDataList builds an ordered list of row items from
 * the voucher, and the table draws each item with a cell chosen by its kind. Cell callbacks write
 * edits back into those shared items and then re-run configApplyBtnStatus, which decides whether
 * the confirm button is enabled. Choosing an order type adds or drops an activity row just after
 * it, and editing the amount recomputes the cash-back money row. Picture work and submission go to
 * the two part objects built in the constructor, and keyboard signals move the bottom bar while
 * the view is shown.
 */
#include "welfare/HLWelfareCheckConfirmController.h"

#include "platform/foundation/Guard.h"
#include "platform/foundation/Json.h"
#include "platform/ui/Button.h"
#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/Font.h"
#include "platform/ui/KeyboardManager.h"
#include "platform/ui/KeyboardReturnKeyHandler.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "uikit/HLCalculateHelper.h"
#include "uikit/UIColor+HLHexString.h"
#include "uikit/UIColor+Theme.h"
#include "uikit/UIImage+HLColorImage.h"
#include "welfare/HLWelfareCheckActivityListController.h"
#include "welfare/HLWelfareCheckSellerListController.h"
#include "welfare/HLWelfareConfirmInfoCell.h"
#include "welfare/HLWelfareConfirmOrderTypeCell.h"
#include "welfare/HLWelfareConfirmPayTypeCell.h"
#include "welfare/HLWelfareConfirmPicCell.h"
#include "welfare/HLWelfareConfirmPictures.h"
#include "welfare/HLWelfareConfirmRemarkCell.h"
#include "welfare/HLWelfareConfirmSubmission.h"
#include "welfare/HLWelfareConfirmTextCell.h"

#include <QJsonValue>
#include <algorithm>

using namespace Qt::StringLiterals;
using platform::ConstraintMaker;

namespace {

// Height of the bottom bar and of both buttons in it; the buttons' corner radius of 22 is half of
// this, which rounds their ends fully.
constexpr double kBarHeight = 44;
constexpr double kKeyboardDistance = 100;

}  // namespace

// The pictures part is given a callback that reloads the table and re-checks the button after any
// picture change. The submission part is handed the voucher member and the row list it will read
// when the user confirms.
HLWelfareCheckConfirmController::HLWelfareCheckConfirmController(QObject *parent)
    : platform::ViewController(parent),
      pictures_(std::make_unique<HLWelfareConfirmPictures>(this, [this] { picturesChanged(); })),
      submission_(std::make_unique<HLWelfareConfirmSubmission>(this, m_welfareItem, dataList)) {}

// Drops the keyboard connections while the members their lambdas touch still exist.
HLWelfareCheckConfirmController::~HLWelfareCheckConfirmController() {
    removeKeyboardCtl();
}

void HLWelfareCheckConfirmController::setWelfareItem(const HLWelfareItem &item) {
    m_welfareItem = item;
}

// Order matters here. The rows must exist before createUI wires the table's data source to them.
// The bar and table must exist before addKeyboardCtl, because its handlers call placeBottomBar on
// them.
void HLWelfareCheckConfirmController::viewDidLoad() {
    setTitle(u"福利信息"_s);
    view()->setBackgroundColor(Qt::white);
    configDataList();
    createUI();
    addKeyboardCtl();
    returnKeyHandler = new platform::KeyboardReturnKeyHandler(view());
}

void HLWelfareCheckConfirmController::viewWillAppear(bool) {
    platform::KeyboardManager::shared().setKeyboardDistanceFromTextField(kKeyboardDistance);
    // viewDidDisappear cuts keyboard tracking, so returning to this screen, for example back from
    // a chooser, has to restore it.
    if (!isKeyboardTracking) addKeyboardCtl();
}

void HLWelfareCheckConfirmController::viewWillDisappear(bool) {
    // Ends editing so a focused field gives up the keyboard before another screen takes over.
    view()->endEditing(true);
    platform::KeyboardManager::shared().setKeyboardDistanceFromTextField(kKeyboardDistance);
}

void HLWelfareCheckConfirmController::viewDidDisappear(bool) {
    removeKeyboardCtl();
}

void HLWelfareCheckConfirmController::configDataList() {
    // Clearing first lets a second call rebuild the form instead of appending duplicate rows.
    dataList.clear();
    dataList.push_back(HLWelfareCheckConfirmCellItem::factoryNameItem());
    dataList.back()->content = m_welfareItem.title;
    dataList.back()->disableEdit = true;

    Row seller = HLWelfareCheckConfirmCellItem::factorySellerItem();
    // A voucher that already names a seller (id parsed above 0) fills the seller row and locks it.
    // didSelectRow then refuses to open the seller chooser for it.
    if (platform::integerValue(m_welfareItem.seller_id) > 0) {
        HLWelfareCheckSellerItem preset;
        preset.seller_id = m_welfareItem.seller_id;
        preset.str = m_welfareItem.seller_name;
        seller->selectSeller = preset;
        seller->content = m_welfareItem.seller_name;
        seller->disableEdit = true;
    }
    dataList.push_back(seller);

    dataList.push_back(HLWelfareCheckConfirmCellItem::factoryOrderTypeItem());
    // An index of -1 means no order type has been chosen yet. configApplyBtnStatus keeps the
    // button off while it stays below 0.
    dataList.back()->index = -1;
    dataList.push_back(HLWelfareCheckConfirmCellItem::factoryUserNameItem());
    dataList.push_back(HLWelfareCheckConfirmCellItem::factoryPhoneItem());
    dataList.back()->content = m_welfareItem.mobile;
    dataList.back()->disableEdit = true;
    dataList.push_back(HLWelfareCheckConfirmCellItem::factoryOrderItem());
    dataList.push_back(HLWelfareCheckConfirmCellItem::factoryAmountItem());
    dataList.push_back(HLWelfareCheckConfirmCellItem::factoryCashbackItem());
    // Shown as the ratio with a percent sign, for example "5" becomes "5%". cashBackText reads the
    // bare ratio from the voucher, not this text.
    dataList.back()->content = m_welfareItem.back_ratio + u'%';
    dataList.push_back(HLWelfareCheckConfirmCellItem::factoryCashbackMoneyItem());
    dataList.push_back(HLWelfareCheckConfirmCellItem::factoryOrderPicItem());
    dataList.push_back(HLWelfareCheckConfirmCellItem::factoryPayPicItem());
    dataList.push_back(HLWelfareCheckConfirmCellItem::factoryRemarkItem());
    dataList.push_back(HLWelfareCheckConfirmCellItem::factoryPayTypeItem());
}

void HLWelfareCheckConfirmController::createUI() {
    auto *table = new platform::TableView(platform::TableView::Style::Plain, view());
    table->setBackgroundColor(Qt::white);
    table->setTableFooterView(new platform::View);
    table->setSeparatorStyle(platform::TableView::SeparatorStyle::SingleLine);
    table->setSeparatorInset({0, 16, 0, 0});
    table->setSeparatorColor(tableViewSeparatorColor());
    table->setAllowsSelection(true);
    table->setEstimatedRowHeight(100);
    table->setRowHeight(platform::TableView::automaticDimension);
    table->registerClass<HLWelfareConfirmInfoCell>(HLWelfareConfirmInfoCell::kReuseIdentifier);
    table->registerClass<HLWelfareConfirmTextCell>(HLWelfareConfirmTextCell::kReuseIdentifier);
    table->registerClass<HLWelfareConfirmOrderTypeCell>(HLWelfareConfirmOrderTypeCell::kReuseIdentifier);
    table->registerClass<HLWelfareConfirmPicCell>(HLWelfareConfirmPicCell::kReuseIdentifier);
    table->registerClass<HLWelfareConfirmRemarkCell>(HLWelfareConfirmRemarkCell::kReuseIdentifier);
    table->registerClass<HLWelfareConfirmPayTypeCell>(HLWelfareConfirmPayTypeCell::kReuseIdentifier);
    table->dataSource.numberOfRows = [this](platform::TableView *, int) { return int(dataList.size()); };
    table->dataSource.cellForRow = [this](platform::TableView *, platform::IndexPath path) {
        // A row beyond the list returns no cell instead of indexing past the end.
        return path.row < int(dataList.size()) ? cellForRow(dataList[size_t(path.row)]) : nullptr;
    };
    // A picture row's height follows from its count: measuring it would configure every tile once more.
    table->delegate.heightForRow = [this](platform::TableView *, platform::IndexPath path) {
        const Row row = path.row < int(dataList.size()) ? dataList[size_t(path.row)] : nullptr;
        const bool pictures = row && row->isPictureRow();
        return pictures ? HLWelfareConfirmPicCell::rowHeightFor(row)
                        : platform::TableView::automaticDimension;
    };
    table->delegate.didSelectRow = [this](platform::TableView *tv, platform::IndexPath path) {
        // Deselects at once, so a tap acts as a button press and leaves no highlighted row.
        tv->deselectRow(path, true);
        // Only the seller and activity kinds react to a tap; didSelectRow ignores every other row.
        if (path.row < int(dataList.size())) didSelectRow(dataList[size_t(path.row)]);
    };
    listTableView = table;

    auto *bar = new platform::View(view());
    bar->setBackgroundColor(Qt::white);
    bottomView = bar;

    cancelBtn = new platform::Button(platform::Button::Type::Custom, bar);
    cancelBtn->setTitle(u"取消"_s);
    cancelBtn->setTitleColor(buttonNormalBackgroundColor());
    cancelBtn->setBackgroundImage(hl_imageWithColor(colorWithHexString(u"#F8F8F8"_s)));
    applyBtn = new platform::Button(platform::Button::Type::Custom, bar);
    applyBtn->setTitle(u"确认"_s);
    applyBtn->setTitleColor(Qt::white);
    applyBtn->setBackgroundImage(hl_imageWithColor(buttonNormalBackgroundColor()));
    applyBtn->setBackgroundImage(hl_imageWithColor(buttonHighlightedBackgroundColor()),
                                 platform::Button::Highlighted);
    // Each button gets a 15-point outer margin and sits 7.5 points from the centre line, leaving a
    // 15-point gap between them.
    for (platform::Button *button : {cancelBtn, applyBtn}) {
        button->setCornerRadius(22);
        button->setClipsToBounds(true);
        button->titleLabel()->setFont(platform::Font::system(16));
    }
    ConstraintMaker::make(cancelBtn)
        .top(bar->anchors().top)
        .left(bar->anchors().left, 15)
        .right(bar->anchors().centerX, -7.5)
        .height(kBarHeight);
    ConstraintMaker::make(applyBtn)
        .top(bar->anchors().top)
        .left(bar->anchors().centerX, 7.5)
        .right(bar->anchors().right, -15)
        .height(kBarHeight);
    connect(cancelBtn, &platform::Button::touchUpInside, this,
            &HLWelfareCheckConfirmController::clickCancelBtn);
    connect(applyBtn, &platform::Button::touchUpInside, this,
            &HLWelfareCheckConfirmController::clickApplyBtn);
    // Starts disabled; only configApplyBtnStatus turns it on once the rows pass its checks.
    applyBtn->setEnabled(false);
    placeBottomBar(restingBottomInset());
}

double HLWelfareCheckConfirmController::restingBottomInset() const {
    platform::Window *window = platform::Window::keyWindow();
    // Lifts the bar to 44 above the bottom when the key window has a bottom safe-area inset,
    // otherwise to 10. With no key window it uses 10.
    return window && window->safeAreaInsets().bottom() > 0 ? 44 : 10;
}

// The bar hangs above the view's bottom by `bottomInset`; the table fills the view down to 10 above it.
void HLWelfareCheckConfirmController::placeBottomBar(double bottomInset) {
    platform::View *root = view();
    // remake replaces the earlier constraints, so repeated calls from keyboard signals do not pile
    // up conflicting ones.
    ConstraintMaker::remake(bottomView)
        .left(root->anchors().left)
        .right(root->anchors().right)
        .bottom(root->anchors().bottom, -bottomInset)
        .height(kBarHeight);
    ConstraintMaker::remake(listTableView)
        .top(root->anchors().top)
        .left(root->anchors().left)
        .right(root->anchors().right)
        .bottom(bottomView->anchors().top, -10);
    root->setNeedsLayout();
    // Applies the new layout immediately rather than on the next layout pass.
    root->layoutIfNeeded();
}

void HLWelfareCheckConfirmController::addKeyboardCtl() {
    // Guards against connecting twice, which would run each handler twice per keyboard signal.
    if (isKeyboardTracking) return;
    isKeyboardTracking = true;
    platform::KeyboardManager &keyboard = platform::KeyboardManager::shared();
    // Keeps the bar 10 above the keyboard. For example, a keyboard 300 high puts the bar's bottom
    // 310 above the view's bottom.
    keyboardConnections_.push_back(connect(&keyboard, &platform::KeyboardManager::keyboardWillChangeFrame,
                                           this, [this](double height) { placeBottomBar(height + 10); }));
    keyboardConnections_.push_back(connect(&keyboard, &platform::KeyboardManager::keyboardWillHide, this,
                                           [this] { placeBottomBar(restingBottomInset()); }));
}

void HLWelfareCheckConfirmController::removeKeyboardCtl() {
    // Disconnects only the stored connections, leaving any other connections on the shared
    // keyboard manager untouched.
    for (const QMetaObject::Connection &connection : keyboardConnections_) disconnect(connection);
    keyboardConnections_.clear();
    isKeyboardTracking = false;
}

HLWelfareCheckConfirmController::Row HLWelfareCheckConfirmController::rowOfType(Kind kind) const {
    return HLWelfareCheckConfirmCellItem::firstOfKind(dataList, kind);
}

void HLWelfareCheckConfirmController::remeasureRows() {
    // Called from cell callbacks, which can fire before the table exists.
    if (!listTableView) return;
    // An empty update block makes the table recompute row heights without reloading its cells, so
    // text cells grow as their content does.
    listTableView->beginUpdates();
    listTableView->endUpdates();
}

platform::TableViewCell *HLWelfareCheckConfirmController::cellForRow(const Row &row) {
    platform::TableView *table = listTableView;
    // The method receives a row, not its position, so it dequeues with a fixed path; the reuse
    // identifier alone picks the cell class.
    const platform::IndexPath any{0, 0};
    switch (row->kind()) {
        case Kind::UserName:
        case Kind::Order:
        case Kind::Amount: {
            auto *cell = static_cast<HLWelfareConfirmTextCell *>(
                table->dequeueReusableCell(HLWelfareConfirmTextCell::kReuseIdentifier, any));
            // Callbacks are reassigned on every dequeue, so a reused cell reports edits for the
            // row it is now configured with.
            cell->didInputCellTextChangedBlock =
                platform::guard(this, [this](const Row &changed, const QString &text) {
                    configApplyBtnStatus();
                    remeasureRows();
                    // Only amount edits change the cash-back money; user name and order edits only
                    // re-check the button and heights.
                    if (changed->kind() == Kind::Amount) configCashBackMoneyWithCurrentValue(text);
                });
            cell->configList(row);
            return cell;
        }
        case Kind::OrderType: {
            auto *cell = static_cast<HLWelfareConfirmOrderTypeCell *>(
                table->dequeueReusableCell(HLWelfareConfirmOrderTypeCell::kReuseIdentifier, any));
            cell->limitStatusChangeBlock = platform::guard(this, [this](const Row &changed) {
                view()->endEditing(true);
                // Order type index 0 inserts the activity row and any other index removes it. A
                // full reload follows because the row count changes.
                insertOrDeleteActivityCellItem(changed->index == 0);
                configApplyBtnStatus();
                listTableView->reloadData();
            });
            cell->configList(row);
            return cell;
        }
        case Kind::OrderPic:
        case Kind::PayPic: {
            auto *cell = static_cast<HLWelfareConfirmPicCell *>(
                table->dequeueReusableCell(HLWelfareConfirmPicCell::kReuseIdentifier, any));
            cell->didClickImageItemCellBlock = platform::guard(
                this, [this](const Row &tapped, const Pic &pic) { pictures_->didTapTile(tapped, pic); });
            cell->didDeleteImageItemCellBlock =
                platform::guard(this, [this](const Row &changed, const Pic &pic) {
                    changed->deletePic(pic);
                    picturesChanged();
                });
            cell->configList(row);
            return cell;
        }
        case Kind::Remark: {
            auto *cell = static_cast<HLWelfareConfirmRemarkCell *>(
                table->dequeueReusableCell(HLWelfareConfirmRemarkCell::kReuseIdentifier, any));
            cell->didInputCellTextChangedBlock = platform::guard(this, [this](const Row &, const QString &) {
                configApplyBtnStatus();
                remeasureRows();
            });
            cell->configList(row);
            return cell;
        }
        case Kind::PayType: {
            auto *cell = static_cast<HLWelfareConfirmPayTypeCell *>(
                table->dequeueReusableCell(HLWelfareConfirmPayTypeCell::kReuseIdentifier, any));
            cell->limitStatusChangeBlock = platform::guard(this, [this](const Row &) {
                configApplyBtnStatus();
                remeasureRows();
            });
            cell->configList(row);
            return cell;
        }
        // Every other kind, such as the name, seller, phone, cash-back and activity rows, uses the
        // read-only info cell.
        default: {
            auto *cell = static_cast<HLWelfareConfirmInfoCell *>(
                table->dequeueReusableCell(HLWelfareConfirmInfoCell::kReuseIdentifier, any));
            cell->configList(row);
            return cell;
        }
    }
}

void HLWelfareCheckConfirmController::didSelectRow(const Row &row) {
    if (row->kind() == Kind::Seller && !row->disableEdit) {
        auto *chooser = new HLWelfareCheckSellerListController;
        chooser->setSelectSellerBlock(platform::guard(this, [this](const HLWelfareCheckSellerItem &seller) {
            // Looks the seller row up again when the choice arrives, because the list may have
            // changed while the chooser was open.
            if (const Row sellerRow = rowOfType(Kind::Seller)) {
                sellerRow->selectSeller = seller;
                sellerRow->content = seller.str;
            }
            listTableView->reloadData();
            configApplyBtnStatus();
        }));
        navigationController()->pushViewController(chooser, true);
    } else if (row->kind() == Kind::Activity) {
        auto *chooser = new HLWelfareCheckActivityListController;
        chooser->setActivityItem(row->selectActivity);
        // Held weakly: if the activity row is removed while its chooser is open, the choice is
        // dropped and the table just reloads.
        std::weak_ptr<HLWelfareCheckConfirmCellItem> fairRow = row;
        chooser->setSelectActivityBlock(
            platform::guard(this, [this, fairRow](const HLWelfareCheckActivityItem &fair) {
                if (const Row chosen = fairRow.lock()) {
                    chosen->selectActivity = fair;
                    chosen->content = fair.title;
                }
                listTableView->reloadData();
                configApplyBtnStatus();
            }));
        navigationController()->pushViewController(chooser, true);
    }
}

void HLWelfareCheckConfirmController::insertOrDeleteActivityCellItem(bool insert) {
    if (insert) {
        const auto orderType = std::find(dataList.begin(), dataList.end(), rowOfType(Kind::OrderType));
        // The activity row goes right after the order type row, or at the end if the form has no
        // order type row.
        const auto at = orderType == dataList.end() ? dataList.end() : orderType + 1;
        dataList.insert(at, HLWelfareCheckConfirmCellItem::factoryActivityItem());
        return;
    }
    // With no activity row, rowOfType yields a null pointer, which matches no row, so nothing is
    // erased.
    std::erase(dataList, rowOfType(Kind::Activity));
}

QString HLWelfareCheckConfirmController::cashBackText(const QString &amount, const QString &ratio) {
    // Both strings are read as numbers in single precision. For example, amount "200" with ratio
    // "5" gives 200 × 5 / 100 = 10, which formatFloat then renders.
    const float value = float(platform::doubleValue(QJsonValue(amount)));
    const float rate = float(platform::doubleValue(QJsonValue(ratio)));
    return HLCalculateHelper::formatFloat(value * rate / 100.0f);
}

void HLWelfareCheckConfirmController::configCashBackMoneyWithCurrentValue(const QString &value) {
    const auto found = std::find(dataList.begin(), dataList.end(), rowOfType(Kind::CashbackMoney));
    if (found == dataList.end()) return;
    (*found)->content = cashBackText(value, m_welfareItem.back_ratio);
    // Reloads only the cash-back money row, in section 0, instead of the whole table.
    if (listTableView) listTableView->reloadRows({platform::IndexPath{0, int(found - dataList.begin())}});
}

void HLWelfareCheckConfirmController::configApplyBtnStatus() {
    if (!applyBtn) return;
    // fairOrder is set when the order type row is passed. It applies to the order row only because
    // that row comes later in the list built by configDataList.
    bool fairOrder = false;
    // Failures that do not stop the scan: an empty order number with order type 0, or a picture
    // row holding at most one tile. Earlier cases return at once with the button off.
    bool soft = true;
    for (const Row &row : dataList) {
        switch (row->kind()) {
            case Kind::OrderType:
                if (row->index < 0) return applyBtn->setEnabled(false);
                fairOrder = row->index == 0;
                break;
            case Kind::Activity:
                if (!row->selectActivity) return applyBtn->setEnabled(false);
                break;
            case Kind::UserName:
                if (row->content.isEmpty()) return applyBtn->setEnabled(false);
                break;
            case Kind::Order:
                if (fairOrder && row->content.isEmpty()) soft = false;
                break;
            case Kind::Amount:
                // Non-numeric or zero amounts fail this check, since they do not read as a value
                // above 0.
                if (!(platform::doubleValue(QJsonValue(row->content)) > 0))
                    return applyBtn->setEnabled(false);
                break;
            case Kind::OrderPic:
            case Kind::PayPic:
                if (row->picList.size() <= 1) soft = false;
                break;
            default:
                break;
        }
    }
    applyBtn->setEnabled(soft);
}

void HLWelfareCheckConfirmController::clickCancelBtn() {
    navigationController()->popViewController(true);
}

void HLWelfareCheckConfirmController::clickApplyBtn() {
    // Ends editing before submitting, so the keyboard is dismissed before the submission part
    // reads the rows.
    view()->endEditing(true);
    submission_->submit();
}

void HLWelfareCheckConfirmController::picturesChanged() {
    // A full reload, because adding or deleting a picture changes the tiles and so the row's
    // height.
    listTableView->reloadData();
    configApplyBtnStatus();
}

// These forwarders keep the controller's public entry points and hand the work to the pictures
// part or the submission part.
void HLWelfareCheckConfirmController::presentSheetView() {
    pictures_->presentSheetView();
}
void HLWelfareCheckConfirmController::showCameraCtl() {
    pictures_->showCameraCtl();
}
void HLWelfareCheckConfirmController::showPhotoPickerCtl() {
    pictures_->showPhotoPickerCtl();
}
void HLWelfareCheckConfirmController::imagePickerControllerDidFinishPickingMediaWithInfo(
    platform::ImagePickerController *picker, const platform::ImagePickerMediaInfo &info) {
    pictures_->imagePickerControllerDidFinishPickingMediaWithInfo(picker, info);
}
void HLWelfareCheckConfirmController::photoPickerFinishSelectPhotos(const QList<HLPhotoItemPtr> &items) {
    pictures_->photoPickerFinishSelectPhotos(items);
}
void HLWelfareCheckConfirmController::presentPreviewChooseCtl(const Pic &tapped) {
    pictures_->presentPreviewChooseCtl(tapped);
}
const HLWelfareCheckConfirmController::Row &HLWelfareCheckConfirmController::currentPicItem() const {
    return pictures_->currentPicItem;
}
void HLWelfareCheckConfirmController::reqForCheckWelfare() {
    submission_->reqForCheckWelfare();
}
void HLWelfareCheckConfirmController::reqForUpload(const Row &row) {
    submission_->reqForUpload(row);
}
