#pragma once

#include "customers/OVCustomerEditCellModel.h"
#include "customers/OVCustomerEditModel.h"
#include "customers/OVGardenSearchVCDelegate.h"
#include "platform/foundation/SubmitGuard.h"
#include "platform/net/RequestOwner.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

#include <QJsonArray>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <memory>
#include <optional>

class OVCustomerEditInputView;
class OVSinglePickerView;
class PXDayTimePicker;

// "业主信息维护": one homeowner's details as eighteen rows, each saved on its own as soon as its editor
// hands a value back. A row takes the new value only once the server has accepted it. The screen stays
// alive until the answers of its saves have been handled or given up, so a save answered after going back
// still lands and its toast shows on the key window.
class OVCustomerEditVC : public platform::ViewController, public OVGardenSearchVCDelegate {
    Q_OBJECT
public:
    explicit OVCustomerEditVC(QObject *parent = nullptr);

    QString customer_id;
    std::optional<OVCustomerEditModel> customerInfo;
    // Every row by its edit type; `dataSource` lists the edit types shown (the partner row may be out).
    QList<OVCustomerEditCellModel> rowModels;
    QList<quint64> dataSource;

    QStringList ageList, houseTermList, urgentList, sexList;
    QJsonArray progressList;

    QPointer<platform::TableView> mTableView;
    QPointer<OVSinglePickerView> singlePickerView;
    QPointer<PXDayTimePicker> datePickerView;
    QPointer<OVCustomerEditInputView> editInputView;

    void setCustomer_id(const QString &customerId) { customer_id = customerId; }
    const OVCustomerEditCellModel &row(quint64 editType) const { return rowModels.at(qsizetype(editType)); }

    void didChooseGarden(const OVGardenModel &garden) override;
    void refreshCustomerInfoData(const OVCustomerEditModel &record);
    // Saves one field: the key with its value; the companion is the chosen text, the seconds of a date or
    // the residence's coordinate.
    void reqForSetCustomerInfo(const OVCustomerEditCellModel &model, const QString &keyS,
                               const QString &valueS, const QString &contentS);

    OVSinglePickerView *ensureSinglePickerView();
    PXDayTimePicker *ensureDatePickerView();
    OVCustomerEditInputView *ensureEditInputView();

protected:
    void viewDidLoad() override;
    bool event(QEvent *event) override;

private:
    void createUI();
    void initData();
    void reqForInfoConfig();
    void reqForCustoemrInfo();
    void applyConfig(const QStringList &age, const QStringList &houseTerm, const QStringList &urgent,
                     const QStringList &sex, const QJsonArray &progress);
    void placeLoverRow(const QString &marryCode);
    void showFooter();
    platform::TableViewCell *cellForRow(platform::TableView *table, platform::IndexPath path);
    void didSelectRow(quint64 editType);
    QStringList choiceList(quint64 editType) const;
    void openSinglePicker(const OVCustomerEditCellModel &model);
    void openDatePicker(const OVCustomerEditCellModel &model);
    void openEditInput(const OVCustomerEditCellModel &model);
    void openLocationChooser();
    void openProgressChooser();
    void didSaveField(const OVCustomerEditCellModel &model, const QString &valueS, const QString &contentS);
    void didRefuseField(const OVCustomerEditCellModel &model, const QString &keyS, const QString &valueS,
                        const QString &contentS, const QString &message);
    // A share in keeping the screen after it has left the stack, for a block that must still run: the
    // screen goes once the last share is dropped, whether its block ran or was dropped unrun (a call
    // cancelled by the sign-in's end, an alert taken down).
    std::shared_ptr<void> holdScreen();
    // The last share has been dropped.
    void releaseHold();

    // The shares handed out; expired when none is held.
    std::weak_ptr<void> hold_;
    bool deletePending_ = false;
    // One field is saved at a time, whichever editor asks.
    platform::SubmitGuard saving_;
    platform::net::RequestOwner requests_{this};
    // Saves already sent: they land after going back too, so only the screen's end cancels them.
    platform::net::RequestOwner saves_;
};
