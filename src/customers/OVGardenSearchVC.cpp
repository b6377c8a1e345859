/*
 * Lets a staff member find a residential compound by keyword and hand it to the delegate, or
 * create one on the map when nothing matches. A search from the header stores the keyword in
 * searchKeyS and reloads the HLPagedList, which calls reqForGardenSearch for each page. Each
 * answer fills or extends searchResultList, and an empty first page swaps the table for a
 * no-result label and an add button. Picking a row, or finishing OVLocationChooseVC's create flow,
 * both end in the delegate's didChooseGarden. createUI must run before search, because search uses
 * paging and showNoResult uses searchResultTable.
 */
#include "customers/OVGardenSearchVC.h"

#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseReq+Channel.h"
#include "customers/OVGardenSearchCell.h"
#include "customers/OVLocationChooseVC.h"
#include "customers/OVTopSearchView.h"
#include "platform/device/DeviceInfo.h"
#include "platform/foundation/Guard.h"
#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/Font.h"
#include "platform/ui/NavigationController.h"
#include "uikit/UIColor+HLHexString.h"
#include "uikit/UIView+XXKit.h"

using namespace Qt::StringLiterals;
using platform::ConstraintMaker;

OVGardenSearchVC::OVGardenSearchVC(QObject *parent) : platform::ViewController(parent) {}

void OVGardenSearchVC::viewDidLoad() {
    setTitle(u"交房小区"_s);
    createUI();
}

void OVGardenSearchVC::createUI() {
    auto *header = new OVTopSearchView(u"输入地点名称搜索"_s, view());
    ConstraintMaker::make(header)
        .top(view()->anchors().top)
        .left(view()->anchors().left)
        .right(view()->anchors().right)
        .height(50);
    // Only the header's search button leads into search; typing alone starts nothing on this
    // screen.
    header->searchBarSearchClickBlock = platform::guard(this, [this](const QString &text) { search(text); });
    topSearchView = header;

    auto *table = new platform::TableView(platform::TableView::Style::Plain, view());
    table->setSeparatorColor(QColor(222, 223, 225));
    table->setSeparatorInset({0, 0, 0, 0});
    table->setBackgroundColor(colorWithHexString(u"F8F8F8"_s));
    table->setTableFooterView(new platform::View);
    table->setRowHeight(40);
    table->registerClass<OVGardenSearchCell>(OVGardenSearchCell::kReuseIdentifier);
    ConstraintMaker::make(table)
        .top(header->anchors().bottom)
        .left(view()->anchors().left)
        .right(view()->anchors().right)
        .bottom(view()->anchors().bottom);
    // The row count comes from searchResultList alone, so every change to that list must be
    // followed by a table reload.
    table->dataSource.numberOfRows = [this](platform::TableView *, int) {
        return int(searchResultList.size());
    };
    table->dataSource.cellForRow = [this](platform::TableView *tv, platform::IndexPath path) {
        auto *cell = static_cast<OVGardenSearchCell *>(
            tv->dequeueReusableCell(OVGardenSearchCell::kReuseIdentifier, path));
        // A row asked for past the end of the list stays unconfigured instead of reading out of
        // range.
        if (path.row < searchResultList.size()) cell->configure(searchResultList[path.row]);
        return cell;
    };
    table->delegate.didSelectRow = [this](platform::TableView *tv, platform::IndexPath path) {
        tv->deselectRow(path, true);
        if (path.row < searchResultList.size()) didChooseRow(path.row);
    };
    searchResultTable = table;
    HLPagedList::Settings settings;
    // The list and the request share one page size constant.
    settings.pageSize = OVBaseReq::kGardenSearchRowCount;
    // The whole screen, the search header included: the staff member leaves or taps to search again.
    settings.cover = view();
    settings.loadingCover = HLPagedList::LoadingCover::Always;
    settings.toastsLoadMoreFailure = true;
    // HLPagedList calls this lambda with each Page it wants; reqForGardenSearch reports back
    // through failed or arrived.
    paging = new HLPagedList(this, table, settings,
                             [this](const HLPagedList::Page &page) { return reqForGardenSearch(page); });
}

void OVGardenSearchVC::viewDidAppear(bool) {
    // Puts the keyboard up as soon as the screen shows; the QPointer check skips this if the
    // header is gone.
    if (topSearchView) topSearchView->searchBar->becomeFirstResponder();
}

void OVGardenSearchVC::search(const QString &text) {
    // Empty text is ignored outright: no request is made, and the list and the no-result view stay
    // as they are.
    if (text.isEmpty()) return;
    searchKeyS = text;
    paging->reload();
}

// The keyword of the list on screen: loading more keeps to it.
platform::net::TaskPtr OVGardenSearchVC::reqForGardenSearch(const HLPagedList::Page &page) {
    return requests_.own(OVBaseReq::customerReqForGardenSearch(
        searchKeyS, int(page.number),
        platform::guard(this,
                        [this, page](bool success, const QString &message, const QList<OVGardenModel> &list) {
                            // A failed page goes back to HLPagedList with the server's message,
                            // and the list is left untouched.
                            if (!success) return paging->failed(page, message);
                            // The lambda applies the page and returns how many rows came. For
                            // example, a first page of 3 compounds replaces the list with those 3
                            // and returns 3, while a later page of 3 appends them.
                            paging->arrived(page, [&] {
                                if (!list.isEmpty()) {
                                    showNoResult(false);
                                    if (page.isAdd)
                                        searchResultList.append(list);
                                    else
                                        searchResultList = list;
                                } else if (!page.isAdd) {
                                    showNoResult(true);
                                }
                                return list.size();
                            });
                        })));
}

void OVGardenSearchVC::showNoResult(bool noResult) {
    // No result views exist yet and there are results: only the table needs showing, and the views
    // are not built.
    if (!noResultLable && !noResult) {
        searchResultTable->setHidden(false);
        return;
    }
    // The label and button are built once, on the first empty result; later calls only toggle
    // visibility. The button spans the screen less 15 on each side, e.g. 345 wide on a 375-wide
    // screen.
    if (!noResultLable) {
        const double width = platform::DeviceInfo::screenSize().width();
        auto *label = new platform::Label(view());
        label->setFrame(QRectF(15, 70, 200, 35));
        label->setText(u"暂时没有搜索到结果"_s);
        label->setTextColor(Qt::black);
        label->setFont(platform::Font::system(18));
        noResultLable = label;

        auto *button = new platform::Button(platform::Button::Type::System, view());
        button->setFrame(QRectF(15, 125, width - 30, 44));
        button->setBackgroundColor(QColor(24, 180, 237));
        button->setTitle(u"新增小区"_s);
        button->titleLabel()->setFont(platform::Font::system(17));
        addCornerWithCornerRadius(button, 5, Qt::transparent);
        connect(button, &platform::Button::touchUpInside, this, &OVGardenSearchVC::openLocationChooser);
        addGardenBtn = button;
    }
    searchResultTable->setHidden(noResult);
    noResultLable->setHidden(!noResult);
    addGardenBtn->setHidden(!noResult);
}

void OVGardenSearchVC::didChooseRow(int row) {
    // The delegate is held weakly and may be gone; the row was range-checked by didSelectRow.
    if (OVGardenSearchVCDelegate *d = delegate()) d->didChooseGarden(searchResultList[row]);
    // Leaves the screen whether or not a delegate received the compound.
    if (navigationController()) navigationController()->popViewController(true);
}

void OVGardenSearchVC::openLocationChooser() {
    auto *chooser = new OVLocationChooseVC;
    // chooseType 1 is set before the push, so the chooser's viewDidLoad reads the create mode; its
    // completion builds the model from name, address and id.
    chooser->chooseType = 1;
    chooser->didFinishCreateGardenBlock =
        platform::guard(this, [this](const QString &name, const QString &addr, const QString &gardenId) {
            OVGardenModel garden;
            garden.mId = gardenId;
            garden.name = name;
            garden.addr = addr;
            // No pop here: after creating, OVLocationChooseVC pops the stack back past both itself
            // and this screen.
            if (OVGardenSearchVCDelegate *d = delegate()) d->didChooseGarden(garden);
        });
    if (navigationController()) navigationController()->pushViewController(chooser, true);
}
