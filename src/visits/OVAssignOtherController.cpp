/*
 * Screen that lists the colleagues sharing one's call-back pool for a fair, adds one by staff
 * number and deletes one per row. loadPatchedMembers fills members from the server on load and on
 * each pull of the refresh header. addClicked and deleteMemberForIndexpath each send one change
 * through changing_, and on success edit members locally and reload the table. Every reply handler
 * is wrapped by platform::guard on this, and its request is handed to requests_. Rows hold shared
 * pointers, so a delete reply removes the exact entry that was tapped.
 */
#include "visits/OVAssignOtherController.h"

#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseReq+Visit.h"
#include "platform/foundation/Guard.h"
#include "platform/foundation/Records.h"
#include "platform/ui/Button.h"
#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "uikit/UIColor+HLHexString.h"
#include "uikit/UIView+HLProgressHUD.h"
#include "visits/OVAssignOtherCell.h"

#include <QJsonArray>
#include <QJsonObject>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Shown before sending, when the typed number is already listed, and after the reply, when the
// entry the server returns is already listed.
const QString kAlreadyListed = u"该同事已在列表中"_s;

}  // namespace

OVAssignOtherController::OVAssignOtherController(const QString &fairId, QObject *parent)
    : platform::ViewController(parent), fairId(fairId) {}

void OVAssignOtherController::viewDidLoad() {
    platform::ViewController::viewDidLoad();
    view()->setBackgroundColor(Qt::white);
    setTitle(u"分配其他人"_s);
    setupViews();
    // First fetch; the refresh header set in setupTable repeats it on each pull.
    loadPatchedMembers();
}

void OVAssignOtherController::setupViews() {
    platform::View *root = view();
    auto *addButton = new platform::Button(platform::Button::Type::System);
    addButton->setBackgroundColor(colorWithHexString(u"#18b4ed"_s));
    addButton->setTitle(u"新增"_s);
    addButton->setTitleColor(Qt::white);
    addButton->setCornerRadius(4);
    connect(addButton, &platform::Button::touchUpInside, this, &OVAssignOtherController::addClicked);
    root->addSubview(addButton);
    // As high as the field and at its height, so centred on it.
    platform::ConstraintMaker::make(addButton)
        .right(root->anchors().right, -8)
        .top(root->safeArea().top, 10)
        .size({60, 40});

    searchField = new platform::TextField();
    searchField->setBorderWidth(0.5);
    searchField->setBorderColor(colorWithHexString(u"#CCCCCC"_s));
    searchField->setCornerRadius(5);
    searchField->setKeyboardType(platform::KeyboardType::NumberPad);
    searchField->setPlaceholder(u"请输入要搜索的ID号"_s);
    // The inset a rounded field keeps before its text.
    searchField->setLeftView(new platform::View(QRectF(0, 0, 8, 40)));
    root->addSubview(searchField);
    platform::ConstraintMaker::make(searchField)
        .left(root->safeArea().left, 8)
        .top(root->safeArea().top, 10)
        .right(addButton->anchors().left, -15)
        .height(40);

    auto *line = new platform::View();
    line->setBackgroundColor(colorWithHexString(u"#F8F8F8"_s));
    root->addSubview(line);
    platform::ConstraintMaker::make(line)
        .left(root->anchors().left)
        .right(root->anchors().right)
        .top(searchField->anchors().bottom, 8)
        .height(0.5);

    // Must run before the table is added and constrained, since it is what creates aTableView.
    setupTable();
    root->addSubview(aTableView);
    platform::ConstraintMaker::make(aTableView)
        .top(line->anchors().bottom)
        .left(root->safeArea().left)
        .right(root->safeArea().right)
        .bottom(root->safeArea().bottom);
}

void OVAssignOtherController::setupTable() {
    aTableView = new platform::TableView(platform::TableView::Style::Plain);
    aTableView->setRowHeight(38);
    aTableView->setSeparatorColor(colorWithHexString(u"#F8F8F8"_s));
    // No separators under the last row.
    aTableView->setTableFooterView(new platform::View());
    aTableView->registerClass<OVAssignOtherCell>(OVAssignOtherCell::kIdentifier);
    // The count is read from members on each call, so reloadData after a change to members is what
    // updates the table.
    aTableView->dataSource.numberOfRows = [this](platform::TableView *, int) { return int(members.size()); };
    aTableView->dataSource.cellForRow = [this](platform::TableView *table, platform::IndexPath path) {
        auto *cell = static_cast<OVAssignOtherCell *>(
            table->dequeueReusableCell(OVAssignOtherCell::kIdentifier, path));
        // The row index comes from numberOfRows above, which counts this same list.
        cell->configure(*members.at(path.row));
        // The row is looked up when the button is tapped: rows move as colleagues come and go.
        cell->deleteHandle = platform::guard(this, [this](OVAssignOtherCell *tapped) {
            // A cell no longer in the table yields no index path, and the tap then does nothing.
            if (const std::optional<platform::IndexPath> row = aTableView->indexPathForCell(tapped))
                deleteMemberForIndexpath(*row);
        });
        return cell;
    };
    aTableView->setRefreshHeader(
        new platform::RefreshHeader(platform::guard(this, [this] { loadPatchedMembers(); })));
}

// A failure without a message of its own still tells the person that it failed.
void OVAssignOtherController::showFailure(const QString &message) {
    hl_showError(view(), message.isEmpty() ? u"请求失败，请稍后重试"_s : message);
}

void OVAssignOtherController::loadPatchedMembers() {
    // On success hl_hideHUD removes this message; on failure showFailure shows the error instead.
    hl_showActivityMessage(view(), u"获取已分配的人员"_s);
    requests_.own(OVBaseReq::getOwnPatchedMembersWithFairId(
        fairId, platform::guard(this, [this](bool success, const QJsonArray &rows, const QString &message) {
            if (success) {
                // The reply replaces the whole list, so the server's list wins over any local adds
                // or deletes made before it.
                members.clear();
                for (const OVAssignMember &member : platform::mapArray<OVAssignMember>(rows))
                    members.append(std::make_shared<const OVAssignMember>(member));
                aTableView->reloadData();
                hl_hideHUD(view());
            } else {
                showFailure(message);
            }
            // Ends the pull animation after success and after failure alike, including for the
            // load started by viewDidLoad; a table without a header skips this.
            if (platform::RefreshHeader *header = aTableView->refreshHeader()) header->endRefreshing();
        })));
}

bool OVAssignOtherController::lists(const OVAssignMember &colleague) const {
    // Matches on the entry id, or on the staff number without regard to case. An empty field never
    // matches, so an entry that has only a number is compared by number alone. Example: a typed
    // "a12" matches a listed "A12".
    return std::any_of(members.cbegin(), members.cend(), [&](const std::shared_ptr<const OVAssignMember> &listed) {
        return (!colleague.mermberId.isEmpty() && listed->mermberId == colleague.mermberId) ||
               (!colleague.numberId.isEmpty() &&
                listed->numberId.compare(colleague.numberId, Qt::CaseInsensitive) == 0);
    });
}

void OVAssignOtherController::addClicked() {
    // Used as typed, spaces included; only an empty field is refused.
    const QString number = searchField->text();
    if (number.isEmpty()) {
        hl_showError(view(), u"请输入要添加的ID号"_s);
        return;
    }
    // An entry holding only the number, so lists() compares it by staff number.
    OVAssignMember typed;
    typed.numberId = number;
    if (lists(typed)) {
        hl_showError(view(), kAlreadyListed);
        return;
    }
    // A false begin() ends the click with nothing sent; by changing_'s comment, another add or
    // delete is still in progress then. The handler passed to end() is this change's reply.
    if (!changing_.begin()) return;
    hl_showActivityMessage(view(), u"提交中"_s);
    requests_.own(OVBaseReq::addPatchMemberWithParamer(
        {{u"fair_id"_s, fairId}, {u"idno"_s, number}},
        changing_.end(
            platform::guard(this, [this](bool success, const QJsonObject &entry, const QString &message) {
                // On failure the field keeps the typed number, so the same add can be retried.
                if (!success) {
                    showFailure(message);
                    return;
                }
                const OVAssignMember added = platform::map<OVAssignMember>(entry);
                // Cleared once the server has accepted the number, even when the check below then
                // drops the entry.
                searchField->setText(QString());
                // One row per colleague: a number that names someone already listed adds no second row.
                if (lists(added)) {
                    hl_showError(view(), kAlreadyListed);
                    return;
                }
                // New entries go to the top, ahead of the server's order, until the next reload.
                members.prepend(std::make_shared<const OVAssignMember>(added));
                aTableView->reloadData();
                hl_hideHUD(view());
            }))));
}

void OVAssignOtherController::deleteMemberForIndexpath(platform::IndexPath indexPath) {
    // The row is checked before changing_.begin() is called, so an out-of-range index never starts
    // a change it would not finish.
    if (indexPath.row < 0 || indexPath.row >= members.size() || !changing_.begin()) return;
    // Captured by the reply, so removeOne matches this exact object by pointer, wherever the row
    // has moved since.
    const std::shared_ptr<const OVAssignMember> tapped = members.at(indexPath.row);
    hl_showActivityMessage(view(), u"提交中"_s);
    requests_.own(OVBaseReq::deletePatchedMemberWithMemberId(
        tapped->mermberId,
        changing_.end(platform::guard(this, [this, tapped](bool success, bool done, const QString &message) {
            // Both the request and the server's done flag must be true; if either is false, the
            // error is shown and the row stays.
            if (!success || !done) {
                showFailure(message);
                return;
            }
            // A reload in the meantime has already dropped the row.
            members.removeOne(tapped);
            aTableView->reloadData();
            hl_hideHUD(view());
        }))));
}
