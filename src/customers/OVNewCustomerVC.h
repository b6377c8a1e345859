#pragma once

#include "OVBaseKit/OVBaseNetWork/OVReqUti/PXNetWorking.h"
#include "customers/HLChannelItem.h"
#include "customers/HLCreateRecordConfig.h"
#include "customers/OVCustomerInputModel.h"
#include "platform/foundation/SubmitGuard.h"
#include "platform/net/RequestOwner.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/ViewController.h"

#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QVariant>
#include <memory>
#include <optional>
#include <variant>

namespace platform {
class PopoverList;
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
    // Which list the popover shows (selectViewType).
    enum SelectViewType : quint64 {
        Fairs = 0,
        PayStates = 1,
        ChannelTypes = 2,
        Channels = 3,
        Gifts = 4,
        TicketTypes = 5,
        AgeGroups = 6,
        StarRatings = 7,
        DecorationSteps = 8,
    };
    using Row = std::shared_ptr<OVCustomerInputModel>;
    using Option = std::variant<OVActivityListModel, OVPayTypeModel, OVChannelTypeModel, OVChannelDataModel,
                                OVGiftActivityModel, HLCreateRecordConfigItem>;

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
    platform::PopoverList *optionSelectView = nullptr;
    QList<Option> optionDataSource;
    platform::IndexPath operateIndexPath;
    quint64 selectViewType = Fairs;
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
    void animateCellWithNormal(bool normal);

    // "完成" and what follows it.
    void doneHandle();
    void verifyUserInfo();
    void addTicket();
    // The creation's parameters from the rows; nothing when the gift switch is on without a gift.
    std::optional<QVariantMap> ticketParameters() const;
    bool isSubmitting() const { return submitting_.busy(); }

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
    void openValueList(SelectViewType type, void (OVNewCustomerVC::*again)());
    void openOptions(SelectViewType type, const QList<Option> &options);
    void didSelectOption(int row);
    void forgetTicketInfo();
    void showTicketName(const QString &text);
    void endSubmission();
    void showConfirmAlert(const QString &message, const QString &confirmTitle);
    void didAddTicket(const QVariantMap &params, const QJsonObject &data);

    bool isGiftOn_ = false;
    PXNetWorking::Task ticket_task;
    quint64 ticketSerial_ = 0;  // the look-up whose answer may still show
    bool noteEdited_ = false;
    // From "完成" until the member check, its alert or the creation ends.
    platform::SubmitGuard submitting_;
    platform::net::RequestOwner requests_;
};
