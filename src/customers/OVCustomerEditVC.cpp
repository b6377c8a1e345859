/*
 * Runs the homeowner maintenance screen. Its table shows dataSource, the edit types in display
 * order, while rowModels holds one model per edit type, indexed by it. Loading applies the cached
 * choice lists, then requests fresh lists and the record. The record rebuilds rowModels, shows or
 * hides the partner row and sets the footer. Tapping a row opens its editor, whose done path calls
 * reqForSetCustomerInfo; the answer updates the row through didSaveField or reports through
 * didRefuseField. Blocks still waiting for an answer keep the screen alive past a deferred
 * deletion through holdScreen and event().
 */
#include "customers/OVCustomerEditVC.h"

#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseReq+Customer.h"
#include "customers/HomeownerResources.h"
#include "customers/OVCustomerDetailConfig.h"
#include "customers/OVCustomerEditInputView.h"
#include "customers/OVCustomerEditProgressCell.h"
#include "customers/OVCustomerEditProgressVC.h"
#include "customers/OVCustomerEditSubTextCell.h"
#include "customers/OVCustomerEditTable.h"
#include "customers/OVCustomerEditTextCell.h"
#include "customers/OVCustomerLayout.h"
#include "customers/OVGardenSearchVC.h"
#include "customers/OVLocationChooseVC.h"
#include "platform/device/DeviceInfo.h"
#include "platform/foundation/Guard.h"
#include "platform/foundation/Scheduler.h"
#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "uikit/OVAlertView.h"
#include "uikit/OVDateHelper.h"
#include "uikit/OVSinglePickerView.h"
#include "uikit/PXDayTimePicker.h"
#include "uikit/UIColor+HLHexString.h"
#include "uikit/UIView+HLProgressHUD.h"
#include "uikit/UIView+VQPlaceholderView.h"

#include <QCoreApplication>
#include <QEvent>
#include <memory>

using namespace Qt::StringLiterals;
using platform::ConstraintMaker;
using T = OVCustomerEditTable;

namespace {

// Where the partner row stands when shown: right after "是否结婚".
constexpr qsizetype kLoverPosition = 5;

// The field a row saves.
QString fieldKey(quint64 editType) {
    // The phone and progress rows get no key here: the phone row is never saved from this screen,
    // and the progress chooser saves its own field.
    switch (editType) {
        case T::kName:
            return u"contacts_name"_s;
        case T::kSex:
            return u"sex"_s;
        case T::kAge:
            return u"age"_s;
        case T::kMarry:
            return u"marry"_s;
        case T::kLover:
            return u"lover"_s;
        case T::kGetHouse:
            return u"get_house"_s;
        case T::kCar:
            return u"car"_s;
        case T::kCompound:
            return u"xiaoqu_id"_s;
        case T::kFloor:
            return u"floor"_s;
        case T::kStage:
            return u"stage"_s;
        case T::kResidence:
            return u"residence"_s;
        case T::kSubmitHouseTime:
            return u"submit_house_time"_s;
        case T::kUrgent:
            return u"urgent"_s;
        case T::kPlanTime:
            return u"plan_time"_s;
        case T::kZhuTime:
            return u"zhu_time"_s;
        case T::kMailAddr:
            return u"mail_addr"_s;
        default:
            return {};
    }
}

bool isDateRow(quint64 editType) {
    return editType == T::kSubmitHouseTime || editType == T::kPlanTime || editType == T::kZhuTime;
}

// Full screen width, and the height below the top bar.
QRectF pickerFrame() {
    const QSizeF screen = platform::DeviceInfo::screenSize();
    return QRectF(0, 0, screen.width(), screen.height() - OVCustomerLayout::topBarHeight());
}

}  // namespace

OVCustomerEditVC::OVCustomerEditVC(QObject *parent) : platform::ViewController(parent) {
    loadHomeownerResources();
}

void OVCustomerEditVC::viewDidLoad() {
    setTitle(u"业主信息维护"_s);
    createUI();
    // Runs before any answer arrives, so the table first lists all eighteen rows blank, the
    // partner row included, under the placeholder.
    initData();
    vq_showPlaceholderViewWithType(view(), 0, u"正在请求，请稍后"_s, {});
    reqForInfoConfig();
    reqForCustoemrInfo();
}

void OVCustomerEditVC::createUI() {
    auto *table = new platform::TableView(platform::TableView::Style::Plain, view());
    table->setSeparatorInset({});
    table->setBackgroundColor(QColor(222, 223, 225));
    table->setRowHeight(45);
    table->registerClass<OVCustomerEditTextCell>(OVCustomerEditTextCell::kReuseIdentifier);
    table->registerClass<OVCustomerEditSubTextCell>(OVCustomerEditSubTextCell::kReuseIdentifier);
    table->registerClass<OVCustomerEditProgressCell>(OVCustomerEditProgressCell::kReuseIdentifier);
    ConstraintMaker::make(table).edges(view()->anchors());
    table->dataSource.numberOfRows = [this](platform::TableView *, int) { return int(dataSource.size()); };
    table->dataSource.cellForRow = [this](platform::TableView *tv, platform::IndexPath path) {
        return cellForRow(tv, path);
    };
    table->delegate.didSelectRow = [this](platform::TableView *tv, platform::IndexPath path) {
        tv->deselectRow(path, true);
        if (path.row < dataSource.size()) didSelectRow(dataSource.at(path.row));
    };
    mTableView = table;
}

void OVCustomerEditVC::initData() {
    rowModels = T::rows();
    dataSource.clear();
    // dataSource starts as every edit type in order; placeLoverRow later removes or re-adds only
    // the partner row.
    for (const OVCustomerEditCellModel &model : std::as_const(rowModels)) dataSource.append(model.editType);
}

platform::TableViewCell *OVCustomerEditVC::cellForRow(platform::TableView *table, platform::IndexPath path) {
    // Looked up by edit type rather than by position, because hiding the partner row shifts every
    // later row up by one.
    const OVCustomerEditCellModel &model = row(dataSource.at(path.row));
    switch (model.cellType) {
        case T::kProgressCell: {
            auto *cell = static_cast<OVCustomerEditProgressCell *>(
                table->dequeueReusableCell(OVCustomerEditProgressCell::kReuseIdentifier, path));
            // The progress cell gets the number of configured steps as its total.
            cell->configCustomerEditProgressCell(model, progressList.size());
            return cell;
        }
        case T::kSubTextCell: {
            auto *cell = static_cast<OVCustomerEditSubTextCell *>(
                table->dequeueReusableCell(OVCustomerEditSubTextCell::kReuseIdentifier, path));
            cell->configCustomerEditSubTextCell(model);
            return cell;
        }
        default: {
            auto *cell = static_cast<OVCustomerEditTextCell *>(
                table->dequeueReusableCell(OVCustomerEditTextCell::kReuseIdentifier, path));
            cell->configCustomerEditTextCell(model);
            return cell;
        }
    }
}

void OVCustomerEditVC::reqForInfoConfig() {
    // A saved config fills the lists at once, so pickers work before the request answers; a list
    // missing from it becomes empty.
    if (const std::optional<OVCustomerDetailConfig> saved = OVCustomerDetailConfig::read())
        applyConfig(saved->ageList.value_or(QStringList()), saved->houseTermList.value_or(QStringList()),
                    saved->urgentList.value_or(QStringList()), saved->sexList.value_or(QStringList()),
                    saved->progressDic.value_or(QJsonArray()));
    requests_.own(OVBaseReq::customerReqForUserInfoPublicConfigWithFinishBlock(platform::guard(
        this, [this](bool success, const QString &, const OVBaseReq::OptionalList &ageGroup,
                     const OVBaseReq::OptionalList &houseTerm, const OVBaseReq::OptionalList &progress,
                     const OVBaseReq::OptionalList &urgent, const OVBaseReq::OptionalList &sex) {
            // A failed request keeps whatever the cache gave.
            if (!success) return;
            const OVCustomerDetailConfig config =
                OVCustomerDetailConfig::fromReply(ageGroup, houseTerm, progress, urgent, sex);
            applyConfig(config.ageList.value_or(QStringList()), config.houseTermList.value_or(QStringList()),
                        config.urgentList.value_or(QStringList()), config.sexList.value_or(QStringList()),
                        config.progressDic.value_or(QJsonArray()));
            // Saved after applying, so the next visit starts from these lists.
            config.save();
        })));
}

void OVCustomerEditVC::applyConfig(const QStringList &age, const QStringList &houseTerm,
                                   const QStringList &urgent, const QStringList &sex,
                                   const QJsonArray &progress) {
    // Replaces all five lists but reloads nothing, so the progress row shows a new step total only
    // at the next reload.
    ageList = age;
    houseTermList = houseTerm;
    urgentList = urgent;
    sexList = sex;
    progressList = progress;
}

void OVCustomerEditVC::reqForCustoemrInfo() {
    requests_.own(OVBaseReq::customerReqForGetUserInfo(
        customer_id,
        platform::guard(this, [this](bool success, const std::optional<OVCustomerEditModel> &record,
                                     const QString &message) {
            // On failure the placeholder shows the message, and the rows stay blank.
            if (!success) {
                vq_showPlaceholderViewWithType(view(), 1, message, {});
                return;
            }
            // A successful answer without a record shows an empty default record.
            refreshCustomerInfoData(record.value_or(OVCustomerEditModel()));
            vq_removePlaceholderView(view());
        })));
}

void OVCustomerEditVC::refreshCustomerInfoData(const OVCustomerEditModel &record) {
    customerInfo = record;
    rowModels = T::rows(record);
    // placeLoverRow also reloads the table, which brings the rebuilt rowModels on screen.
    placeLoverRow(record.marry);
    showFooter();
}

void OVCustomerEditVC::placeLoverRow(const QString &marryCode) {
    // Removing every copy first makes the call repeatable, so the partner row appears at most
    // once; qMin keeps the insert in range if fewer rows are listed.
    dataSource.removeAll(quint64(T::kLover));
    // A married homeowner has a partner: the question is not asked.
    if (marryCode != u"1"_s) dataSource.insert(qMin(kLoverPosition, dataSource.size()), T::kLover);
    mTableView->reloadData();
}

void OVCustomerEditVC::showFooter() {
    const double width = platform::DeviceInfo::screenSize().width();
    // A new footer is made on each refresh and replaces the previous one.
    auto *footer = new platform::View(QRectF(0, 0, width, 50));
    footer->setBackgroundColor(colorWithHexString(u"F8F8F8"_s));
    auto *label = new platform::Label(footer);
    label->setFrame(QRectF(15, 10, width - 30, 30));
    label->setTextAlignment(Qt::AlignCenter);
    label->setTextColor(QColor(128, 128, 128));
    label->setFont(platform::Font::system(14));
    const OVCustomerEditModel &record = *customerInfo;
    // With no employee name the footer says there is no maintenance record; otherwise it names who
    // last updated it and when, from update_time.
    if (record.employee_name.isEmpty()) {
        label->setText(u"暂无更新维护记录"_s);
    } else {
        const QString when =
            OVDateHelper::helperForcalculateDateWithTimestamp(QJsonValue(record.update_time), 0);
        label->setText(u"%1 于 %2 最后一次更新维护"_s.arg(record.employee_name, when));
    }
    mTableView->setTableFooterView(footer);
}

// Every edit type has its own branch or falls to the default, which sends the three date rows to
// the date picker and the other coded rows to the single picker.
void OVCustomerEditVC::didSelectRow(quint64 editType) {
    const OVCustomerEditCellModel &model = row(editType);
    switch (editType) {
        case T::kPhone:
            return;  // read-only
        case T::kName:
        case T::kFloor:
        case T::kMailAddr:
            openEditInput(model);
            return;
        case T::kCompound: {
            auto *search = new OVGardenSearchVC;
            search->setDelegate(this);
            if (navigationController()) navigationController()->pushViewController(search, true);
            return;
        }
        case T::kResidence:
            openLocationChooser();
            return;
        case T::kProgress:
            openProgressChooser();
            return;
        default:
            if (isDateRow(editType))
                openDatePicker(model);
            else
                openSinglePicker(model);
    }
}

// The sex, age, stage and urgency choices come from the server config; the four yes/no rows use
// the fixed lists, which start with "未知".
QStringList OVCustomerEditVC::choiceList(quint64 editType) const {
    switch (editType) {
        case T::kSex:
            return sexList;
        case T::kAge:
            return ageList;
        case T::kStage:
            return houseTermList;
        case T::kUrgent:
            return urgentList;
        default:
            return T::fixedList(editType);
    }
}

OVSinglePickerView *OVCustomerEditVC::ensureSinglePickerView() {
    // Made once and reused; its done block learns which row it edits from the model copy attached
    // when the picker opened.
    if (!singlePickerView) {
        auto *picker = new OVSinglePickerView(pickerFrame(), {}, view());
        picker->didClickDoneBlock = [this](qint64, const QString &title,
                                           const std::shared_ptr<OVCustomerEditCellModel> &item) {
            if (!item) return;
            // The picked text is turned into the code by codeForText and also carried as the shown
            // text: "女" on the sex row sends sex "2", then shows "女" with mId "2".
            reqForSetCustomerInfo(*item, fieldKey(item->editType), T::codeForText(item->editType, title),
                                  title);
        };
        singlePickerView = picker;
    }
    return singlePickerView;
}

PXDayTimePicker *OVCustomerEditVC::ensureDatePickerView() {
    if (!datePickerView) {
        auto *picker = new PXDayTimePicker(pickerFrame(), 0, QString(), view());
        picker->didSelectDateDoneBlock = [this](qint32, const QString &day, const QString &seconds,
                                                const std::shared_ptr<OVCustomerEditCellModel> &item) {
            if (!item) return;
            // The day text is sent as the field's value, and the seconds go as contentS, which
            // didSaveField stores in mId for the next opening.
            reqForSetCustomerInfo(*item, fieldKey(item->editType), day, seconds);
        };
        datePickerView = picker;
    }
    return datePickerView;
}

OVCustomerEditInputView *OVCustomerEditVC::ensureEditInputView() {
    if (!editInputView) {
        auto *editor = new OVCustomerEditInputView(view());
        ConstraintMaker::make(editor).edges(view()->anchors());
        // Cancel hides the keyboard and the editor without saving.
        editor->didClickCancelBtnBlock = [this] {
            editInputView->hideKeyboard();
            editInputView->setHidden(true);
        };
        editor->didClickDoneBtnBlock = [this](const OVCustomerEditCellModel &model, const QString &text) {
            // An empty text does nothing, and the editor stays open.
            if (text.isEmpty()) return;
            editInputView->hideKeyboard();
            // The typed text is the value; the null contentS adds no further field.
            reqForSetCustomerInfo(model, fieldKey(model.editType), text, QString());
        };
        editInputView = editor;
    }
    return editInputView;
}

void OVCustomerEditVC::openSinglePicker(const OVCustomerEditCellModel &model) {
    OVSinglePickerView *picker = ensureSinglePickerView();
    picker->setHidden(false);
    picker->configDataSource(choiceList(model.editType));
    // Preselects the row's current text in the list, and attaches a copy of the model so the done
    // block knows the row.
    picker->positeSelectWithIndex(picker->dataSource.indexOf(model.contentS));
    picker->editItem = std::make_shared<OVCustomerEditCellModel>(model);
    picker->raise();
    picker->showPickerView();
}

void OVCustomerEditVC::openDatePicker(const OVCustomerEditCellModel &model) {
    PXDayTimePicker *picker = ensureDatePickerView();
    picker->setHidden(false);
    // Starts the picker at the row's stored seconds.
    picker->refreshDefaultTime(model.mId);
    picker->editModel = std::make_shared<OVCustomerEditCellModel>(model);
    picker->raise();
    picker->showDayPickerView(true);
}

void OVCustomerEditVC::openEditInput(const OVCustomerEditCellModel &model) {
    OVCustomerEditInputView *editor = ensureEditInputView();
    editor->setHidden(false);
    editor->setEditModel(model);
    editor->raise();
    editor->showKeyboard();
}

void OVCustomerEditVC::openLocationChooser() {
    auto *chooser = new OVLocationChooseVC;
    chooser->chooseType = 0;
    chooser->didFinishChooseLocationBlock =
        platform::guard(this, [this](const QString &name, double latitude, double longitude) {
            // Longitude first, six decimals each: latitude 31.2 and longitude 121.5 give
            // "121.500000,31.200000", sent as custom_location beside the place name.
            const QString coordinate =
                u"%1,%2"_s.arg(QString::number(longitude, 'f', 6), QString::number(latitude, 'f', 6));
            reqForSetCustomerInfo(row(T::kResidence), fieldKey(T::kResidence), name, coordinate);
        });
    if (navigationController()) navigationController()->pushViewController(chooser, true);
}

void OVCustomerEditVC::openProgressChooser() {
    auto *chooser = new OVCustomerEditProgressVC;
    chooser->dataSource = progressList;
    chooser->customer_id = customer_id;
    chooser->xiaoqu_id = row(T::kCompound).mId;
    const QString progress = row(T::kProgress).contentS;
    // An empty progress text gives no keys, because splitting an empty text would yield one empty
    // key.
    chooser->configSelectedList(progress.isEmpty() ? QStringList() : progress.split(u','));
    if (navigationController()) navigationController()->pushViewController(chooser, true);
    // Set after the push; it updates the progress row's text by edit type and redraws the table.
    chooser->didUpdateProgressDoneBlock = platform::guard(this, [this](const QString &text) {
        rowModels[T::kProgress].contentS = text;
        mTableView->reloadData();
    });
}

void OVCustomerEditVC::didChooseGarden(const OVGardenModel &garden) {
    // The row shows the choice at once, before the save answers, which is why didSaveField leaves
    // the compound as it is.
    OVCustomerEditCellModel &compound = rowModels[T::kCompound];
    compound.contentS = garden.name;
    compound.subContentS = garden.addr;
    compound.mId = garden.mId;
    mTableView->reloadData();
    reqForSetCustomerInfo(compound, fieldKey(T::kCompound), garden.mId, QString());
}

void OVCustomerEditVC::reqForSetCustomerInfo(const OVCustomerEditCellModel &model, const QString &keyS,
                                             const QString &valueS, const QString &contentS) {
    // One save at a time: while begin() refuses, a further save is not sent.
    if (!saving_.begin()) return;
    hl_showActivityMessage(platform::Window::keyWindow(), u"正在请求，请稍后"_s);
    QVariantMap params{{u"contacts_id"_s, customer_id}};
    // A null value leaves the field out; an empty but non-null value is sent.
    if (!valueS.isNull()) params.insert(keyS, valueS);
    // For the compound, the id is taken from the row, which didChooseGarden has just set.
    if (keyS == u"xiaoqu_id"_s && !row(T::kCompound).mId.isEmpty())
        params.insert(u"xiaoqu_id"_s, row(T::kCompound).mId);
    // A residence save also sends its coordinate as custom_location when one was given.
    if (keyS == u"residence"_s && !contentS.isNull()) params.insert(u"custom_location"_s, contentS);
    // The block holds the screen (see event()), so the answer lands even after going back: it asks only
    // whether the screen lives, not whether it has left.
    saves_.own(OVBaseReq::customerReqForUpdateUserInfo(
        params, saving_.end([self = QPointer(this), model, keyS, valueS, contentS, hold = holdScreen()](
                                bool success, const QString &message) {
            if (!self) return;
            if (success)
                self->didSaveField(model, valueS, contentS);
            else
                self->didRefuseField(model, keyS, valueS, contentS, message);
        })));
}

void OVCustomerEditVC::didSaveField(const OVCustomerEditCellModel &model, const QString &valueS,
                                    const QString &contentS) {
    // Any successful save closes the text editor if it is open.
    if (editInputView) editInputView->setHidden(true);
    // rowModels is indexed by edit type, which holds because rows() builds it in edit-type order.
    OVCustomerEditCellModel &shown = rowModels[qsizetype(model.editType)];
    switch (model.editType) {
        case T::kName:
        case T::kFloor:
        case T::kMailAddr:
            shown.contentS = valueS;
            break;
        case T::kCompound:
            break;  // shown when chosen
        case T::kResidence:
            shown.contentS = valueS;
            shown.subContentS = contentS;
            break;
        case T::kSubmitHouseTime:
        case T::kPlanTime:
        case T::kZhuTime:
            // The date row shows the day text and keeps the seconds in mId.
            if (datePickerView) datePickerView->hideDayPickerView(true);
            shown.contentS = valueS;
            shown.mId = contentS;
            break;
        default:
            if (singlePickerView) singlePickerView->hidePickerView();
            shown.mId = valueS;
            shown.contentS = contentS;
            // Saving the married row places the partner row again: code "1" hides it, and any
            // other code shows it.
            if (model.editType == T::kMarry) placeLoverRow(valueS);
    }
    mTableView->reloadData();
    hl_showSuccess(platform::Window::keyWindow(), u"请求成功"_s);
}

void OVCustomerEditVC::didRefuseField(const OVCustomerEditCellModel &model, const QString &keyS,
                                      const QString &valueS, const QString &contentS,
                                      const QString &message) {
    hl_showError(platform::Window::keyWindow(), message);
    // Only compound and residence failures offer a resend; other rows just show the error.
    if (model.editType != T::kCompound && model.editType != T::kResidence) return;
    auto *alert = new OVAlertView(
        message, QString(),
        // The alert's block holds the screen as a save does: "重新提交" still sends the save after going
        // back.
        [self = QPointer(this), model, keyS, valueS, contentS, hold = holdScreen()](OVAlertView *, bool,
                                                                                    qint64 buttonIndex) {
            // Nothing happens if the screen is gone or a button other than index 1 was pressed.
            if (!self || buttonIndex != 1) return;
            // The compound is resent as its row shows it now.
            const QString value = model.editType == T::kCompound ? self->row(T::kCompound).mId : valueS;
            // The resend uses the row's model as it stands when the button is pressed.
            self->reqForSetCustomerInfo(self->row(model.editType), keyS, value, contentS);
        },
        u"取消"_s, {u"重新提交"_s});
    alert->show();
}

std::shared_ptr<void> OVCustomerEditVC::holdScreen() {
    // While any hold is alive the same one is handed out, so the screen is released only when the
    // last waiting block lets go.
    if (!hold_.expired()) return hold_.lock();
    // The deleter frees nothing; when the last copy is destroyed it only tells the screen, if the
    // screen still exists.
    std::shared_ptr<void> hold(nullptr, [self = QPointer(this)](void *) {
        if (self) self->releaseHold();
    });
    hold_ = hold;
    return hold;
}

void OVCustomerEditVC::releaseHold() {
    // After the answer's own work (its toast, the alert) has run.
    // Its own delayed calls are dropped once it has left: this one hangs from the application.
    if (deletePending_)
        platform::dispatch::after(0, QCoreApplication::instance(), [self = QPointer(this)] {
            if (self) self->deleteLater();
        });
}

bool OVCustomerEditVC::event(QEvent *event) {
    // A deferred delete that arrives while a hold lives is swallowed and remembered. releaseHold
    // later issues deleteLater again, and that second delete passes through here once no hold is
    // left.
    if (event->type() == QEvent::DeferredDelete && !hold_.expired()) {
        deletePending_ = true;  // gone from the stack; deleted once the last hold is let go
        return true;
    }
    return platform::ViewController::event(event);
}
