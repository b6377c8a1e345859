/*
 * Shows a paged list of brands filtered by the initials typed in a search band, asks for
 * confirmation when one is tapped, and then binds ticketNum and orderNum to it on the server.
 * HLPagedList drives the loading: reload() with the initials in its parameters calls
 * reqForListDataWithParamer for each page, whose reply fills dataList through arrived() or reports
 * failed(). requests_ owns the outgoing calls, and binding_ keeps a second bind from starting
 * while it refuses to begin.
 */
#include "gifts/HLRedeemBrandListController.h"

#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseReq+Redeem.h"
#include "gifts/HLRedeemBrandListCell.h"
#include "platform/foundation/Guard.h"
#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/Font.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "uikit/HLPagedList.h"
#include "uikit/OVAlertView.h"
#include "uikit/UIColor+HLHexString.h"
#include "uikit/UIColor+Theme.h"
#include "uikit/UIView+HLProgressHUD.h"

#include <utility>

using namespace Qt::StringLiterals;

namespace {

const QString kCell = u"HLRedeemBrandListCell"_s;
// Key of the initials in the paging parameters; each page's params are read back by this key for
// the request.
const QString kInitials = u"jp"_s;

}  // namespace

HLRedeemBrandListController::HLRedeemBrandListController(QObject *parent)
    : platform::ViewController(parent) {}

void HLRedeemBrandListController::viewDidLoad() {
    view()->setBackgroundColor(Qt::white);
    createSearchBand();
    createTable();
    HLPagedList::Settings settings;
    settings.pageSize = 20;
    // A further page keeps the loaded brands usable: only a first page is covered while it loads.
    settings.loadingCover = HLPagedList::LoadingCover::Always;
    settings.emptyTitle = u"暂无数据"_s;
    // The paging is given listTableView, so createTable must run before it; it calls back into
    // this controller for every page.
    paging = new HLPagedList(this, listTableView, settings, [this](const HLPagedList::Page &page) {
        return reqForListDataWithParamer(page);
    });
    // The first load starts with the initials empty, before anything is typed.
    paging->parameters = {{kInitials, QString()}};
    paging->reload();
}

void HLRedeemBrandListController::createSearchBand() {
    auto *band = new platform::View();
    band->setBackgroundColor(Qt::white);
    view()->addSubview(band);
    platform::ConstraintMaker::make(band)
        .top(view()->anchors().top)
        .left(view()->anchors().left)
        .right(view()->anchors().right)
        .height(55);

    auto *field = new HLTextField();
    field->setTextFieldType(0);
    field->setKeyboardType(platform::KeyboardType::EmailAddress);
    field->setTextColor(Qt::black);
    field->setFont(platform::Font::system(16));
    field->setAttributedPlaceholder(platform::AttributedString(
        u"请输入商家首字母"_s,
        {.font = platform::Font::system(14), .color = colorWithHexString(u"#BDBDBD"_s)}));
    // An empty 10-point left view indents the typed text from the border.
    field->setLeftView(new platform::View(QRectF(0, 0, 10, 30)), platform::ViewMode::Always);
    field->setClearButtonMode(platform::ViewMode::WhileEditing);
    field->setBorderWidth(0.5);
    field->setBorderColor(colorWithHexString(u"#CECECE"_s));
    field->setCornerRadius(3);
    field->setClipsToBounds(true);
    field->setHlDelegate(this);
    band->addSubview(field);
    platform::ConstraintMaker::make(field)
        .top(band->anchors().top, 11)
        .left(band->anchors().left, 16)
        .right(band->anchors().right, -16)
        .height(33);
    searchTextField = field;
}

void HLRedeemBrandListController::createTable() {
    auto *table = new platform::TableView(platform::TableView::Style::Plain);
    table->setBackgroundColor(Qt::white);
    table->setSeparatorColor(tableViewSeparatorColor());
    table->setSeparatorInset({0, 15, 0, 0});
    table->setTableFooterView(new platform::View);
    table->registerClass<HLRedeemBrandListCell>(kCell);
    table->dataSource.numberOfRows = [this](platform::TableView *, int) { return int(dataList.size()); };
    table->dataSource.cellForRow = [this](platform::TableView *tv, platform::IndexPath path) {
        auto *cell = static_cast<HLRedeemBrandListCell *>(tv->dequeueReusableCell(kCell, path));
        // A row index beyond dataList gets the dequeued cell unconfigured instead of an
        // out-of-range read; the row height falls back to 44 the same way.
        if (path.row < dataList.size()) cell->configCell(dataList.at(path.row));
        return cell;
    };
    table->delegate.heightForRow = [this](platform::TableView *, platform::IndexPath path) {
        return path.row < dataList.size() ? HLRedeemBrandListCell::heightFor(dataList.at(path.row)) : 44.0;
    };
    table->delegate.didSelectRow = [this](platform::TableView *tv, platform::IndexPath path) {
        tv->deselectRow(path, true);
        didSelectRow(path.row);
    };
    // Dragging the list puts the keyboard away.
    table->scrollDelegate.willBeginDragging = [this](platform::ScrollView *) {
        if (searchTextField) searchTextField->resignFirstResponder();
    };
    view()->addSubview(table);
    // Starts 55 points down, just under the search band's height.
    platform::ConstraintMaker::make(table)
        .top(view()->anchors().top, 55)
        .left(view()->anchors().left)
        .right(view()->anchors().right)
        .bottom(view()->anchors().bottom);
    listTableView = table;
}

bool HLRedeemBrandListController::hl_textFieldShouldReturn(HLTextField *field) {
    // insert replaces the initials of the previous search, and reload then asks for pages again
    // with the new ones.
    paging->parameters.insert(kInitials, field->text());
    paging->reload();
    return true;
}

platform::net::TaskPtr HLRedeemBrandListController::reqForListDataWithParamer(const HLPagedList::Page &page) {
    // A page replaced by a newer search is cancelled and says nothing; the paging drops a late one.
    return requests_.own(OVBaseReq::redeemBrandsReqForInitials(
        page.params.value(kInitials).toString(), page.number, page.size,
        platform::guard(this, [this, page](bool success, const QList<HLRedeemBrandListItem> &brands,
                                           const QString &message) {
            if (!success) {
                paging->failed(page, message);
                return;
            }
            // arrived is handed a function that stores the brands and returns how many came; a
            // page with isAdd appends, and any other page replaces dataList.
            paging->arrived(page, [&] {
                if (page.isAdd)
                    dataList.append(brands);
                else
                    dataList = brands;
                return brands.size();
            });
        })));
}

void HLRedeemBrandListController::didSelectRow(int row) {
    if (searchTextField) searchTextField->resignFirstResponder();
    // Guards against a stale row index, such as one from before dataList was replaced.
    if (row < 0 || row >= dataList.size()) return;
    // Copied by value, so the alert's callback keeps the brand even if dataList changes before the
    // tap.
    const HLRedeemBrandListItem brand = dataList.at(row);
    auto *alert = new OVAlertView(u"确定选择？"_s, brand.brandName,
                                  platform::guard(this,
                                                  [this, brand](OVAlertView *, bool, qint64 index) {
                                                      // Only index 1 starts the bind; any other answer
                                                      // leaves the list as it is.
                                                      if (index == 1) reqForBind(brand);
                                                  }),
                                  u"取消"_s, {u"确定"_s});
    alert->show();
}

void HLRedeemBrandListController::reqForBind(const HLRedeemBrandListItem &brand) {
    // Nothing is sent when binding_ refuses to begin; the reply is wrapped in binding_.end(...),
    // pairing it with this begin.
    if (!binding_.begin()) return;
    hl_showActivity(view());
    requests_.own(OVBaseReq::redeemBindBrand(
        ticketNum, orderNum, brand.brandId,
        binding_.end(platform::guard(this, [this, brand](bool success, const QString &message) {
            if (!success) {
                // On failure the screen stays, so another brand can be tried.
                hl_showError(view(), message);
                return;
            }
            // The server has bound the order: it goes back to the redemption list now, so that leaving
            // during the toast cannot lose it.
            if (const auto bound = std::exchange(didBindBrandCallbackBlock, {})) bound(true, brand);
            hl_showSuccess(view(), u"成功"_s, platform::guardOnce(this, [this] {
                               // Leaving waits for the success toast's completion.
                               if (navigationController()) navigationController()->popViewController(true);
                           }));
        }))));
}
