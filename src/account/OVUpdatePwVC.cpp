/*
 * Runs the change-password screen: a grouped table with three secure rows (old password, new
 * password, confirmation) and a "完成" bar button. doneHandle reads the rows through the cell
 * pointers that cellForRow keeps, checks them, and sends both passwords hashed. On success it
 * tells the login screen to reload its form. It then either swaps the root back to the login
 * screen when fromType is 1, or pops back to the navigation root. Only one request runs at a time.
 */
#include "account/OVUpdatePwVC.h"

#include "OVBaseKit/OVBaseNetWork/OVReqUti/HLHash.h"
#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseReq+Login.h"
#include "account/OVRegularExpressionHelper.h"
#include "account/OVTextInputCell.h"
#include "platform/device/DeviceInfo.h"
#include "platform/foundation/Guard.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "uikit/OVRootSwitcher.h"
#include "uikit/UIBarButtonItem+HLCreate.h"
#include "uikit/UIColor+HLHexString.h"
#include "uikit/UIView+HLProgressHUD.h"

using namespace Qt::StringLiterals;

namespace {

const QString kCellIdentifier = u"OVTextInputCell"_s;
const QString kPasswordRule = u"新密码长度至少8位，必须由大小写字母和数字组合"_s;
constexpr qsizetype kMinimumLength = 8;

QColor groundColor() {
    return colorWithHexString(u"F8F8F8"_s);
}

}  // namespace

OVUpdatePwVC::OVUpdatePwVC(QObject *parent) : platform::ViewController(parent) {}

platform::ModalPresentationStyle OVUpdatePwVC::modalPresentationStyle() const {
    return platform::ModalPresentationStyle::Custom;
}

void OVUpdatePwVC::viewDidLoad() {
    platform::ViewController::viewDidLoad();
    configNavigationItem();
    // The two arrays are indexed [section][row] and must keep the two-rows-then-one shape that
    // numberOfRows reports; they are filled before createUI hands the table the cellForRow
    // callback that reads them.
    dataSource = {{u"原始密码"_s, u"新密码"_s}, {u"确认密码"_s}};
    placeholderArray = {{u"填写原密码"_s, u"填写新密码"_s}, {u"再次确认密码"_s}};
    createUI();
}

void OVUpdatePwVC::configNavigationItem() {
    setTitle(u"修改密码"_s);
    navigationItem()->setRightBarButtonItem(itemWithTarget(
        this, [this] { doneHandle(); }, u"完成"_s));
}

void OVUpdatePwVC::createUI() {
    mTableView = new platform::TableView(platform::TableView::Style::Grouped);
    mTableView->setSeparatorStyle(platform::TableView::SeparatorStyle::None);
    mTableView->setBackgroundColor(groundColor());
    mTableView->registerCell(kCellIdentifier, [] {
        return new OVTextInputCell(platform::TableViewCell::Style::Value1, kCellIdentifier);
    });
    mTableView->dataSource.numberOfSections = [](platform::TableView *) { return 2; };
    mTableView->dataSource.numberOfRows = [](platform::TableView *, int section) {
        return section == 0 ? 2 : 1;
    };
    mTableView->dataSource.cellForRow = [this](platform::TableView *, platform::IndexPath path) {
        return cellForRow(path.section, path.row);
    };
    mTableView->delegate.heightForHeader = [](platform::TableView *, int section) {
        return section == 0 ? 10.0 : 25.0;
    };
    mTableView->delegate.viewForHeader = [this](platform::TableView *, int section) {
        return headerView(section);
    };
    mTableView->delegate.heightForFooter = [](platform::TableView *, int) { return 0.01; };
    view()->addSubview(mTableView);
    platform::ConstraintMaker::make(mTableView).edges(view()->anchors());
    // A tap anywhere on the table puts the keyboard away.
    mTableView->addTapHandler([this] { didTapView(); });
}

platform::View *OVUpdatePwVC::headerView(int section) const {
    const double width = platform::DeviceInfo::screenSize().width();
    // Section 0 gets a plain 10-point strip and section 1 a 25-point strip carrying the password
    // rule, matching heightForHeader.
    if (section == 0) {
        auto *header = new platform::View(QRectF(0, 0, width, 10));
        header->setBackgroundColor(groundColor());
        return header;
    }
    auto *header = new platform::View(QRectF(0, 0, width, 25));
    header->setBackgroundColor(groundColor());
    auto *rule = new platform::Label(kPasswordRule, header);
    rule->setFrame(QRectF(0, 0, width, 25));
    rule->setTextColor(QColor(128, 128, 128));
    rule->setTextAlignment(Qt::AlignCenter);
    rule->setFont(platform::Font::system(12));
    return header;
}

platform::TableViewCell *OVUpdatePwVC::cellForRow(int section, int row) {
    auto *cell = static_cast<OVTextInputCell *>(
        mTableView->dequeueReusableCell(kCellIdentifier, platform::IndexPath::forRow(row, section)));
    // Only the old-password row shows its hairline: hideLine is false just for section 0, row 0.
    cell->configTextInputCell(dataSource[section][row], placeholderArray[section][row],
                              !(section == 0 && row == 0));
    // The cells are remembered by position so doneHandle can read them; a row never built leaves
    // its pointer null, and its text reads as empty.
    if (section == 0 && row == 0) oldPassCell = cell;
    if (section == 0 && row == 1) passCell = cell;
    if (section == 1) surePassCell = cell;
    return cell;
}

void OVUpdatePwVC::didTapView() {
    view()->endEditing(true);
}

void OVUpdatePwVC::doneHandle() {
    view()->endEditing(true);
    const QString oldPassword = oldPassCell ? oldPassCell->getInputText() : QString();
    const QString password = passCell ? passCell->getInputText() : QString();
    const QString confirmation = surePassCell ? surePassCell->getInputText() : QString();
    const auto refuse = [this](const QString &text, double duration = kToastSeconds) {
        hl_showError(view(), text, duration);
    };
    // Checked in order, each failure shown as a toast: an empty old password, either new entry
    // under 8 characters, entries that differ, then the pattern rule, shown for 1 second. For
    // example, "abcdefgh" typed twice passes the first three checks but fails the rule.
    if (oldPassword.isEmpty()) return refuse(u"原始密码不能为空"_s);
    if (password.size() < kMinimumLength || confirmation.size() < kMinimumLength) {
        return refuse(u"新密码至少为8位"_s);
    }
    if (confirmation != password) return refuse(u"两次输入新密码不同"_s);
    if (!OVRegularExpressionHelper::detectionIsPasswordQualified(password)) return refuse(kPasswordRule, 1.0);

    // Both passwords travel hashed; newpwd takes the confirmation, which by now equals the new
    // password.
    const QVariantMap params{{u"oldpwd"_s, hl_hash(oldPassword)}, {u"newpwd"_s, hl_hash(confirmation)}};
    // A second tap while a reset is running does nothing.
    if (!resetting_.begin()) return;
    hl_showActivityMessage(view(), u"正在请求，请稍后"_s);
    requests_.own(OVBaseReq::loginReqForResetPasswordWithParamer(
        params, resetting_.end(platform::guard(this, [this](bool success, const QString &message) {
            if (!success) {
                hl_showError(view(), message);
                return;
            }
            hl_hideHUD(view());
            // Makes the login screen reload its remembered account and password.
            platform::NotificationCenter::defaultCenter().post(u"OVUserNotificationKeyForFreshLogin"_s);
            if (fromType == 1) {
                // The switch releases this screen with the rest of the old stack: touch nothing of it after.
                OVRootSwitcher::showLoginRoot();
                // Shown on the key window, because this screen is gone after the switch.
                hl_showSuccess(platform::Window::keyWindow(), u"密码已修改，请重新登录"_s);
                return;
            }
            // Otherwise the screen returns to the root of its navigation stack, animated.
            navigationController()->popToRootViewController(true);
        }))));
}
