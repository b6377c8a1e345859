/*
 * Runs the exhibitor chooser with a search bar pinned above the table. Each committed edit stores
 * the text, sets it as brand_name and reloads the paging model. Each reply's rows replace
 * dataList, the cells read dataList and searchText, and a tap hands the chosen item to
 * selectSellerBlock.
 */
#include "welfare/HLWelfareCheckSellerListController.h"

#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseReq+Welfare.h"
#include "platform/foundation/Guard.h"
#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/Font.h"
#include "uikit/HLSearchBarView.h"
#include "uikit/UIColor+Theme.h"
#include "welfare/HLWelfareCheckSellerListCell.h"

using namespace Qt::StringLiterals;

namespace {
constexpr double kSearchBarHeight = 44;
}

HLWelfareCheckSellerListController::HLWelfareCheckSellerListController(QObject *parent)
    : HLWelfareChooserController(parent) {}

void HLWelfareCheckSellerListController::viewDidLoad() {
    setTitle(u"选择商家"_s);
    view()->setBackgroundColor(Qt::white);
    auto *bar = new HLSearchBarView(view());
    bar->setBarBackgroundColor(commonBackgroundColor());
    bar->setBarFont(platform::Font::system(16));
    platform::ConstraintMaker::make(bar)
        .top(view()->anchors().top)
        .left(view()->anchors().left)
        .right(view()->anchors().right)
        .height(kSearchBarHeight);
    // The bar reports only committed text, so a composing input method sends nothing.
    bar->textDidChangedBlock = platform::guard(this, [this](const QString &text) {
        // Kept for the cells, which redden the first match of this text.
        searchText = text;
        // Relies on paging, which startLoading creates at the end of viewDidLoad; each edit
        // overwrites the previous brand_name.
        paging->parameters.insert(u"brand_name"_s, text);
        paging->reload();
    });
    searchView = bar;
    // The table starts 44 points down, right under the search bar.
    createTable(kSearchBarHeight);
    // Must be registered before the first load, since cellForRow dequeues by this identifier.
    listTableView->registerClass<HLWelfareCheckSellerListCell>(
        HLWelfareCheckSellerListCell::kReuseIdentifier);
    // One page per search: the server's first page is all the chooser shows.
    HLPagedList::Settings settings;
    settings.footer = HLPagedList::Footer::None;
    // Empty parameters: the first load asks without brand_name, before anything is typed.
    startLoading(settings, {});
}

platform::net::TaskPtr HLWelfareCheckSellerListController::requestPage(const HLPagedList::Page &page) {
    return OVBaseReq::welfareSellerListWithParamer(
        page.params, pageFinish<HLWelfareCheckSellerItem>(page, [this](const auto &rows) {
            // Each search shows the server's first page only: the rows replace the list.
            dataList = rows;
            // The count goes back to the paging model as the size of the page.
            return dataList.size();
        }));
}

platform::TableViewCell *HLWelfareCheckSellerListController::cellForRow(platform::TableView *table,
                                                                        platform::IndexPath path) {
    auto *cell = static_cast<HLWelfareCheckSellerListCell *>(
        table->dequeueReusableCell(HLWelfareCheckSellerListCell::kReuseIdentifier, path));
    // A row past dataList gets the cell unconfigured rather than reading out of range.
    if (path.row < dataList.size()) cell->configList(dataList[path.row], searchText);
    return cell;
}

void HLWelfareCheckSellerListController::didChooseRow(int row) {
    if (selectSellerBlock) selectSellerBlock(dataList[row]);
}
