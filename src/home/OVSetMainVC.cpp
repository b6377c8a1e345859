/*
 * Shows the settings as a grouped table whose section indices pick the action. viewDidLoad fills
 * dataSource with the texts, and only then does createUI build the table that reads it. A tap goes
 * to didSelectSection, which pushes the homeowner list or the password screen, checks for a newer
 * version through OVVersionCheck, or asks before signing out. Requests are held by requests_, and
 * signingOut_ stops a second sign-out while one is in flight.
 */
#include "home/OVSetMainVC.h"

#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseReq+Login.h"
#include "account/GeneralProperty.h"
#include "account/OVUpdatePwVC.h"
#include "customers/OVMyCustomerVC.h"
#include "home/HomeResources.h"
#include "home/OVCommenTypeCell.h"
#include "home/OVVersionCheck.h"
#include "platform/device/DeviceInfo.h"
#include "platform/foundation/Guard.h"
#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "uikit/OVAlertView.h"
#include "uikit/OVRootSwitcher.h"
#include "uikit/UIColor+HLHexString.h"
#include "uikit/UIView+HLProgressHUD.h"

#include <limits>

using namespace Qt::StringLiterals;

namespace {

const QString kCellIdentifier = u"OVCommenTypeCell"_s;

// These values are the indices of the rows built in viewDidLoad, so both must keep the same order;
// SignedIn has no action.
enum Section { SignedIn, MyCustomers, ChangePassword, CheckVersion, SignOut };

}  // namespace

OVSetMainVC::OVSetMainVC(QObject *parent) : platform::ViewController(parent) {}

void OVSetMainVC::viewDidLoad() {
    platform::ViewController::viewDidLoad();
    loadHomeResources();
    setTitle(u"设置"_s);
    // The name and both version numbers are read once, at load; later changes to the user don't
    // show here.
    dataSource = {
        {u"当前登录人：%1"_s.arg(orvoUser()->employee_name)},
        {u"我的业主"_s},
        {u"修改密码"_s},
        {u"检查更新(%1/%2)"_s.arg(platform::DeviceInfo::shortVersion(), orvoUser()->client_version)},
        {u"退出"_s},
    };
    createUI();
}

void OVSetMainVC::createUI() {
    const QColor ground = colorWithHexString(u"F8F8F8"_s);
    mTableView = new platform::TableView(platform::TableView::Style::Grouped);
    mTableView->setSeparatorStyle(platform::TableView::SeparatorStyle::None);
    mTableView->setBackgroundColor(ground);
    mTableView->setRowHeight(40);
    mTableView->registerCell(kCellIdentifier, [] {
        return new OVCommenTypeCell(platform::TableViewCell::Style::Value1, kCellIdentifier);
    });

    mTableView->dataSource.numberOfSections = [this](platform::TableView *) {
        return int(dataSource.size());
    };
    mTableView->dataSource.numberOfRows = [this](platform::TableView *, int section) {
        // QList::value gives an empty list for a section past the end, so such a section has no
        // rows.
        return int(dataSource.value(section).size());
    };
    mTableView->dataSource.cellForRow = [this](platform::TableView *table, platform::IndexPath path) {
        auto *cell = static_cast<OVCommenTypeCell *>(table->dequeueReusableCell(kCellIdentifier, path));
        const QString text = dataSource.value(path.section).value(path.row);
        if (!text.isEmpty()) {
            // Only the rows that push another screen get the indicator.
            const bool indicator = path.section == MyCustomers || path.section == ChangePassword;
            cell->configCommenTypeCell(text, indicator, false);
        }
        return cell;
    };
    mTableView->delegate.heightForHeader = [](platform::TableView *, int) { return 5.0; };
    mTableView->delegate.viewForHeader = [ground](platform::TableView *, int) {
        auto *header = new platform::View(QRectF(0, 0, platform::DeviceInfo::screenSize().width(), 5));
        header->setBackgroundColor(ground);
        return header;
    };
    mTableView->delegate.heightForFooter = [](platform::TableView *, int) {
        // The smallest positive double, not zero, so the footers take almost no height.
        return std::numeric_limits<double>::min();
    };
    mTableView->delegate.didSelectRow = [this](platform::TableView *table, platform::IndexPath path) {
        // Deselecting first clears the highlight before any screen is pushed or any alert shows.
        table->deselectRow(path, true);
        didSelectSection(path.section);
    };
    view()->addSubview(mTableView);
    platform::ConstraintMaker::make(mTableView).edges(view()->anchors());
}

void OVSetMainVC::didSelectSection(int section) {
    switch (section) {
        case MyCustomers:
            if (platform::NavigationController *stack = navigationController())
                stack->pushViewController(new OVMyCustomerVC, true);
            break;
        case ChangePassword:
            if (platform::NavigationController *stack = navigationController()) {
                auto *change = new OVUpdatePwVC;
                change->fromType = 1;
                stack->pushViewController(change, true);
            }
            break;
        case CheckVersion:
            checkNewVersion();
            break;
        case SignOut:
            confirmSignOut();
            break;
        default:
            break;
    }
}

void OVSetMainVC::checkNewVersion() {
    hl_showActivityMessage(view(), u"检查新版本"_s);
    // The answer count is taken when the request is sent, so an "升级" tapped while it is out keeps
    // this reply from showing a second notice.
    requests_.own(OVBaseReq::loginReqForCheckNewVersionFinishRequest(platform::guard(
        this, [this, answers = ov_newVersionNoticeAnswers()](bool success, const QString &clientVersion,
                                                             const QString &download, const QString &remark,
                                                             const QString &message) {
            if (!success) {
                hl_showError(view(), message);
                return;
            }
            // Versions compare by their digit runs: a running 1.9 against a server 1.10 shows the
            // notice, and an equal version reports that the app is up to date.
            if (!ov_isNewerVersion(clientVersion, platform::DeviceInfo::shortVersion())) {
                hl_showSuccess(view(), u"已是最新版本"_s);
                return;
            }
            // The HUD goes before the alert is asked for, because that call may first dismiss what
            // this screen presented.
            hl_hideHUD(view());
            ov_presentNewVersionAlert(this, remark, download, answers);
        })));
}

void OVSetMainVC::confirmSignOut() {
    auto *alert = new OVAlertView(u"提示"_s, u"确认要退出登录吗？"_s,
                                  platform::guard(this,
                                                  [this](OVAlertView *, bool, qint64 buttonIndex) {
                                                      // Only index 0 cancels; with the single other title
                                                      // "退出", any other index means sign out.
                                                      if (buttonIndex != 0) existAccount();
                                                  }),
                                  u"取消"_s, {u"退出"_s});
    alert->show();
}

void OVSetMainVC::existAccount() {
    // While a sign-out is in flight, begin() refuses and no second request goes out;
    // signingOut_.end wraps the reply.
    if (!signingOut_.begin()) return;
    // The HUD goes on the key window, not this view, because success replaces the whole root.
    hl_showActivityMessage(platform::Window::keyWindow(), u"注销中，请稍后"_s);
    requests_.own(OVBaseReq::loginReqForExistAcccountFinishRequest(
        signingOut_.end(platform::guard(this, [this](bool success, const QString &message) {
            // Replaced by the login screen meanwhile (the push channel signed out): nothing is left to say.
            if (!view()->isVisible()) return;
            platform::Window *keyWindow = platform::Window::keyWindow();
            if (!success) {
                // On failure the account stays signed in and the server's message is shown.
                hl_showError(keyWindow, message);
                return;
            }
            hl_hideHUD(keyWindow);
            // The login screen replaces the root.
            OVRootSwitcher::showLoginRoot();
        }))));
}
