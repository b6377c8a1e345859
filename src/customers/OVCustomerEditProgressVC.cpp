/*
 * Runs the step chooser: a table of the step objects in dataSource, each shown ticked when its key
 * is in selectedList, above a bar that compares the number of ticked keys with the number of
 * steps. Tapping a row toggles its key and redraws that row and the bar. "完成" sends the ticked
 * keys as one comma-joined text, together with the customer and, when set, the compound id. A
 * successful answer hands that text to didUpdateProgressDoneBlock and then pops the screen.
 */
#include "customers/OVCustomerEditProgressVC.h"

#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseReq+Customer.h"
#include "customers/HomeownerResources.h"
#include "customers/OVCustomerEditProgressCell.h"
#include "customers/OVCustomerEditProgressSelectCell.h"
#include "platform/foundation/Guard.h"
#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/Font.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Window.h"
#include "uikit/UIBarButtonItem+HLCreate.h"
#include "uikit/UIView+HLProgressHUD.h"
#include "uikit/UIView+XXKit.h"

using namespace Qt::StringLiterals;
using platform::ConstraintMaker;

OVCustomerEditProgressVC::OVCustomerEditProgressVC(QObject *parent) : platform::ViewController(parent) {
    loadHomeownerResources();
}

void OVCustomerEditProgressVC::viewDidLoad() {
    configNavigationItem();
    createUI();
}

void OVCustomerEditProgressVC::configNavigationItem() {
    setTitle(u"装修进度"_s);
    navigationItem()->setRightBarButtonItem(itemWithTarget(
        this, [this] { doneHandle(); }, u"完成"_s));
}

void OVCustomerEditProgressVC::createUI() {
    view()->setBackgroundColor(Qt::white);
    // Built before the table because the table's bottom is pinned to the bar's top, and that
    // anchor must exist when the table's constraints are made.
    createBottomView();
    auto *table = new platform::TableView(platform::TableView::Style::Plain, view());
    table->setSeparatorInset({});
    table->setBackgroundColor(QColor(222, 223, 225));
    table->setRowHeight(38);
    table->registerClass<OVCustomerEditProgressSelectCell>(
        OVCustomerEditProgressSelectCell::kReuseIdentifier);
    ConstraintMaker::make(table)
        .top(view()->anchors().top)
        .left(view()->anchors().left)
        .right(view()->anchors().right)
        .bottom(bottomView->anchors().top);
    // The row count follows dataSource each time the table asks; nothing here reloads the table
    // when dataSource changes.
    table->dataSource.numberOfRows = [this](platform::TableView *, int) { return int(dataSource.size()); };
    table->dataSource.cellForRow = [this](platform::TableView *tv, platform::IndexPath path) {
        auto *cell = static_cast<OVCustomerEditProgressSelectCell *>(
            tv->dequeueReusableCell(OVCustomerEditProgressSelectCell::kReuseIdentifier, path));
        // Each step is a JSON object, and stepKey gives the key that selectedList holds, so the
        // tick is a membership test.
        const QJsonObject step = dataSource.at(path.row).toObject();
        cell->configProgressSelectCell(
            step, selectedList.contains(OVCustomerEditProgressSelectCell::stepKey(step)));
        return cell;
    };
    table->delegate.didSelectRow = [this](platform::TableView *tv, platform::IndexPath path) {
        tv->deselectRow(path, true);
        didSelectRow(path.row);
    };
    listTabel = table;
    // Shows the keys given through configSelectedList before the view loaded, because that call
    // skips showCounts while progressView is null.
    showCounts();
}

void OVCustomerEditProgressVC::createBottomView() {
    // The bar is built once; a second call keeps the existing views.
    if (bottomView) return;
    auto *bar = new platform::View(view());
    bar->setBackgroundColor(Qt::white);
    ConstraintMaker::make(bar)
        .left(view()->anchors().left)
        .right(view()->anchors().right)
        .bottom(view()->anchors().bottom)
        .height(50);
    // A half-point rule along the bar's top edge separates it from the table.
    platform::View *line = initLineViewWithFrame(QRectF(0, 0, 0, 0.5));
    line->setParent(bar);
    ConstraintMaker::make(line)
        .top(bar->anchors().top)
        .left(bar->anchors().left)
        .right(bar->anchors().right)
        .height(0.5);

    auto *title = new platform::Label(bar);
    title->setText(u"装修进度："_s);
    title->setTextColor(QColor(128, 128, 128));
    title->setFont(platform::Font::system(15));
    ConstraintMaker::make(title)
        .left(bar->anchors().left, 15)
        .centerY(bar->anchors().centerY)
        .width(80)
        .height(25);

    auto *count = new platform::Label(bar);
    count->setTextColor(Qt::black);
    count->setFont(platform::Font::system(15));
    count->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ConstraintMaker::make(count)
        .right(bar->anchors().right, -15)
        .centerY(bar->anchors().centerY)
        .width(60)
        .height(25);

    // The bar stretches between the title (15 + 80, plus a gap of 5) and the count (60 + 15), so
    // it takes the bar's width minus 175.
    auto *progress = new platform::ProgressView(bar);
    OVCustomerEditProgressCell::styleProgressView(progress);
    ConstraintMaker::make(progress)
        .left(title->anchors().right, 5)
        .right(count->anchors().left)
        .centerY(bar->anchors().centerY)
        .height(6);
    bottomView = bar;
    progressView = progress;
    progressLabel = count;
}

void OVCustomerEditProgressVC::configSelectedList(const QStringList &keys) {
    // Appends rather than replaces, and keeps duplicates; didSelectRow's removeAll then clears
    // every copy of a key with one tap.
    selectedList.append(keys);
    if (progressView) showCounts();
}

void OVCustomerEditProgressVC::configProgressView(qint64 count, qint64 totalCount) {
    // Before the bar exists there is nothing to draw; createUI's own showCounts catches up later.
    if (!progressView) return;
    OVCustomerEditProgressCell::showCount(progressView, progressLabel, count, totalCount);
}

void OVCustomerEditProgressVC::showCounts() {
    // Ticked keys that match no step still count: with 8 steps and 3 ticked keys, one of them
    // stale, the bar reads 3 against 8.
    configProgressView(selectedList.size(), dataSource.size());
}

void OVCustomerEditProgressVC::didSelectRow(int row) {
    // Rows outside dataSource are ignored. A new tick is appended at the end, so the saved text
    // keeps the order of ticking.
    if (row < 0 || row >= dataSource.size()) return;
    const QString key = OVCustomerEditProgressSelectCell::stepKey(dataSource.at(row).toObject());
    if (selectedList.contains(key))
        selectedList.removeAll(key);
    else
        selectedList.append(key);
    // Only the toggled row in section 0 is redrawn, then the bar.
    listTabel->reloadRows({platform::IndexPath{0, row}});
    showCounts();
}

void OVCustomerEditProgressVC::doneHandle() {
    reqForSetCustomerInfo();
}

void OVCustomerEditProgressVC::reqForSetCustomerInfo() {
    // begin() and the end() wrapper around the answer bracket one save; while begin() refuses, a
    // tap sends nothing and shows nothing.
    if (!saving_.begin()) return;
    hl_showActivityMessage(platform::Window::keyWindow(), u"正在请求，请稍后"_s);
    // Nothing ticked is an empty text, which is sent; a null one would be left out.
    const QString progress = selectedList.isEmpty() ? u""_s : selectedList.join(u',');
    // Two ticked keys k1 and k2 go as progress_str "k1,k2"; xiaoqu_id is added only when the
    // caller set one.
    QVariantMap params{{u"contacts_id"_s, customer_id}, {u"progress_str"_s, progress}};
    if (!xiaoqu_id.isEmpty()) params.insert(u"xiaoqu_id"_s, xiaoqu_id);
    // The toast belongs to the key window, so the call runs on and its toast shows even when the chooser
    // is gone.
    auto saved = platform::guard(this, [this, progress] {
        // The parent receives exactly the text that was sent, and then this screen leaves the
        // navigation stack.
        if (didUpdateProgressDoneBlock) didUpdateProgressDoneBlock(progress);
        if (navigationController()) navigationController()->popViewController(true);
    });
    OVBaseReq::customerReqForUpdateUserInfo(
        params, saving_.end([saved](bool success, const QString &message) mutable {
            // On failure only the error is shown; the ticks stay and nothing reaches the parent.
            if (!success) {
                hl_showError(platform::Window::keyWindow(), message);
                return;
            }
            // Runs before the success toast, so the parent's row already shows the new text.
            saved();
            hl_showSuccess(platform::Window::keyWindow(), u"请求成功"_s);
        }));
}
