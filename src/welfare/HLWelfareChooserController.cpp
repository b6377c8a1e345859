/*
 * Gives the choosers their table and paging. The table's data source and taps call the subclass's
 * virtual methods. The paging model asks for each page through reqForListDataWithParamer, which
 * has requests_ own the subclass's request. createTable must run before startLoading, since the
 * paging model is handed listTableView.
 */
#include "welfare/HLWelfareChooserController.h"

#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/NavigationController.h"
#include "uikit/HLPagedList.h"
#include "uikit/UIColor+Theme.h"
#include "welfare/HLWelfareChooserCell.h"

using namespace Qt::StringLiterals;

HLWelfareChooserController::HLWelfareChooserController(QObject *parent) : platform::ViewController(parent) {}

void HLWelfareChooserController::createTable(double top) {
    auto *table = new platform::TableView(platform::TableView::Style::Plain, view());
    table->setBackgroundColor(commonBackgroundColor());
    table->setSeparatorColor(tableViewSeparatorColor());
    // The 16-point left inset lines the separators up with the chooser cell's text.
    table->setSeparatorInset({0, 16, 0, 0});
    // Rows are one line of text between fixed margins.
    table->setRowHeight(HLWelfareChooserCell::kHeight);
    table->setTableFooterView(new platform::View);
    table->setAlwaysBounceVertical(true);
    platform::ConstraintMaker::make(table)
        .top(view()->anchors().top, top)
        .left(view()->anchors().left)
        .right(view()->anchors().right)
        .bottom(view()->anchors().bottom);
    table->dataSource.numberOfRows = [this](platform::TableView *, int) { return rowCount(); };
    table->dataSource.cellForRow = [this](platform::TableView *tv, platform::IndexPath path) {
        return cellForRow(tv, path);
    };
    table->delegate.didSelectRow = [this](platform::TableView *tv, platform::IndexPath path) {
        tv->deselectRow(path, true);
        // Taps past the current rows do nothing, and the chooser stays open.
        if (path.row >= rowCount()) return;
        didChooseRow(path.row);
        // The choice is handed back before the pop; outside a navigation controller the chooser
        // just stays.
        if (navigationController()) navigationController()->popViewController(true);
    };
    listTableView = table;
}

void HLWelfareChooserController::startLoading(const HLPagedList::Settings &settings,
                                              const QVariantMap &paramers) {
    HLPagedList::Settings chooser = settings;
    // Whatever the subclass passes, startLoading makes choosers preload and use the same empty
    // title and failure picture.
    chooser.preloads = true;
    chooser.emptyTitle = u"暂无数据"_s;
    // A failed load shows the empty-list picture.
    chooser.failureType = 2;
    paging = new HLPagedList(this, listTableView, chooser, [this](const HLPagedList::Page &page) {
        return reqForListDataWithParamer(page);
    });
    paging->parameters = paramers;
    // Each call builds a new paging model and loads its first page at once.
    paging->reload();
}

platform::net::TaskPtr HLWelfareChooserController::reqForListDataWithParamer(const HLPagedList::Page &page) {
    return requests_.own(requestPage(page));
}

void HLWelfareChooserController::didMatchPreLoadingState() {
    // Needs startLoading to have run, since paging starts null.
    paging->didMatchPreLoadingState();
}
