#pragma once

#include "OVBaseKit/OVBaseNetWork/OVReqUti/PXNetWorking.h"
#include "customers/HLChannelItem.h"
#include "customers/HLCreateRecordConfig.h"
#include "customers/OVCustomerInputModel.h"
#include "customers/OVNewCustomerOptionList.h"
#include "customers/OVNewCustomerSubmission.h"
#include "platform/net/RequestOwner.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/ViewController.h"

#include <QList>
#include <QPointer>
#include <QVariant>
#include <memory>
#include <optional>

namespace platform {
class Label;
class SegmentedControl;
class Switch;
class TableView;
class TableViewCell;
}  // namespace platform

// "新增外推票": registers a homeowner and issues them a paper or electronic outreach ticket of a fair.
// Most rows are filled from option lists that pop up at the row; "完成" checks the rows, asks the
// server whether the phone is a known non-homeowner, confirms and creates the ticket, then closes or
// hands the ticket to the deposit screen.
class OVNewCustomerVC : public platform::ViewController {
    Q_OBJECT
public:
    // The popover's lists by name, as selectViewType() gives them.
    using enum OVNewCustomerOptionList::Type;
    using Row = std::shared_ptr<OVCustomerInputModel>;

    static inline const QString kSourceSelectTitle = QStringLiteral("来源");

    explicit OVNewCustomerVC(QObject *parent = nullptr);

    // The ticket number a scan brought, for the ticket-number row; set before the screen loads.
    QString qrScanCodeS;
    void setQrScanCodeS(const QString &code) { qrScanCodeS = code; }

    QPointer<platform::SegmentedControl> segmentCtl;
    platform::TableView *mTableView = nullptr;
    QList<QList<Row>> dataSource;  // five sections
    Row ovTicketListItem, ovTicketItem, ovTicketTypeItem;
    Row ovNameItem, ovPhoneItem, ovLocItem, ovMarkItem, ovAgeItem, ovStarItem, ovProcessItem;
    Row ovPayTypeItem;
    Row ovGiftItem;
    Row ovCustomSourceItem;  // "客户来源"
    Row ovSourceItem;        // a "来源" row; none of the form's own rows is one
    QList<OVPayTypeModel> payTypeArray;
    platform::PopoverList *optionSelectView() const { return optionList_.popover(); }
    const QList<OVNewCustomerOptionList::Option> &optionDataSource() const { return optionList_.options(); }
    platform::IndexPath operateIndexPath;
    OVNewCustomerOptionList::Type selectViewType() const { return optionList_.type(); }
    QString ticket_name;
    std::optional<QList<OVGiftActivityModel>> gifActivityList;
    std::optional<QList<OVChannelTypeModel>> channelList;
    std::optional<HLChannelItem> selectedChannelItem;
    std::optional<HLCreateRecordConfig> valueConfig;
    QPointer<platform::Switch> giftSwitch;

    bool isGiftOn() const { return isGiftOn_; }
    bool isElectronic() const;
    // The model shown at a row of the table (the ticket-number row is left out for an electronic ticket).
    Row rowAt(const platform::IndexPath &path) const;
    platform::IndexPath indexPathOf(const Row &row) const;

    void configNavigationItem();
    void cancelHandle();
    void segmentChangeHandle();
    void didClickActivityListBtn();
    void didClickSannerBtn();
    void didClickTicketTypeBtn();
    void didClickLocationBtn();
    void didClickAgeTypeBtn();
    void didClickStarTypeBtn();
    void didClickProcessTypeBtn();
    void didClickPayTypeBtn();
    void didClickGiftSelectBtn();
    // The two selectors of a "来源" row.
    void didClickSourceTypeBtn(const platform::IndexPath &indexPath);
    void didClickSourceDataBtn(const platform::IndexPath &indexPath);
    void switchAction(bool on);
    void didSelectSourceChannelHandle(const QVariant &object);

    void requestForActivityListWithShowHud(bool showHud);
    void requestForActionValuesWithShowHud(bool showHud, std::function<void()> finishRequest);
    void requestGiftAndChannelData(bool silent, bool isGift);
    void requestTicketInfo(const QString &ticketNumber);
    void showOptionView(const QList<OVActivityListModel> &list);
    void animateCellWithNormal(bool normal) { optionList_.animateCellWithNormal(normal); }

    // "完成" and what follows it.
    void doneHandle() { submission_.doneHandle(); }
    void verifyUserInfo() { submission_.verifyUserInfo(); }
    void addTicket() { submission_.addTicket(); }
    // The creation's parameters from the rows; nothing when the gift switch is on without a gift.
    std::optional<QVariantMap> ticketParameters() const;
    bool isSubmitting() const { return submission_.isSubmitting(); }

protected:
    void viewDidLoad() override;

private:
    enum Section { TicketSection = 0, OwnerSection = 1, PaySection = 2, GiftSection = 3, SourceSection = 4 };

    void createUI();
    void initData();
    void configureTable();
    platform::TableViewCell *cellForRow(const platform::IndexPath &path);
    platform::View *headerForSection(int section);
    platform::View *footerForSection(int section);
    double heightForRow(const platform::IndexPath &path) const;
    void runRowAction(const QString &methodS, const platform::IndexPath &indexPath);
    void openValueList(OVNewCustomerOptionList::Type type, void (OVNewCustomerVC::*again)());
    void forgetTicketInfo();
    void showTicketName(const QString &text);
    // The text of the first row check of "完成" that fails, in the order the rows are checked.
    QString missingEntry() const;

    bool isGiftOn_ = false;
    PXNetWorking::Task ticket_task;
    quint64 ticketSerial_ = 0;  // the look-up whose answer may still show
    QPointer<platform::Label> ticketNameLabel_;  // the red line under the first section, while it shows
    bool noteEdited_ = false;
    platform::net::RequestOwner requests_{this};
    OVNewCustomerOptionList optionList_;
    OVNewCustomerSubmission submission_;
};
