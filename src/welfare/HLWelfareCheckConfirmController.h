#pragma once

#include "photopicker/HLPhotoPickerPicListVCDelegate.h"
#include "platform/foundation/SubmitGuard.h"
#include "platform/net/RequestOwner.h"
#include "platform/ui/ImagePickerController.h"
#include "platform/ui/ViewController.h"
#include "welfare/HLWelfareCheckConfirmCellItem.h"
#include "welfare/HLWelfareItem.h"

#include <QStringList>
#include <memory>
#include <vector>

class HLPhotoPickerConfig;

namespace platform {
class Button;
class KeyboardReturnKeyHandler;
class TableView;
class TableViewCell;
struct IndexPath;
}  // namespace platform

// The cash-back verification form: the voucher's fixed data, the homeowner's order, the amount paid,
// the payout way and two rows of photos; "确认" uploads the photos row by row and then verifies.
class HLWelfareCheckConfirmController : public platform::ViewController,
                                        public platform::ImagePickerControllerDelegate,
                                        public HLPhotoPickerPicListVCDelegate {
    Q_OBJECT
public:
    using Row = std::shared_ptr<HLWelfareCheckConfirmCellItem>;
    using Pic = HLWelfareCheckConfirmCellItem::Pic;
    using Kind = HLWelfareCheckConfirmCellItem::Kind;

    explicit HLWelfareCheckConfirmController(QObject *parent = nullptr);
    ~HLWelfareCheckConfirmController() override;

    // Set before the view loads; the form never looks a voucher up itself.
    void setWelfareItem(const HLWelfareItem &item);
    const HLWelfareItem &welfareItem() const { return m_welfareItem; }

    void configDataList();
    void insertOrDeleteActivityCellItem(bool insert);
    void configCashBackMoneyWithCurrentValue(const QString &value);
    void configApplyBtnStatus();
    void clickCancelBtn();
    void clickApplyBtn();
    void addKeyboardCtl();

    // New pictures: the source sheet, the camera, and the album.
    void presentSheetView();
    void showCameraCtl();
    void showPhotoPickerCtl();
    void imagePickerControllerDidFinishPickingMediaWithInfo(
        platform::ImagePickerController *picker, const platform::ImagePickerMediaInfo &info) override;
    // The album's configuration, made anew for every opening.
    static std::shared_ptr<HLPhotoPickerConfig> photoPickerConfig();
    int implementedMethods() const override { return FinishSelectPhotos; }
    void photoPickerFinishSelectPhotos(const QList<HLPhotoItemPtr> &items) override;
    // The pager over the current row's pictures, opened at the tapped one; a delete there leaves the row.
    void presentPreviewChooseCtl(const Pic &tapped);

    // One pass of a submission: uploads the first picture row that lacks addresses, or verifies.
    void reqForCheckWelfare();
    void reqForUpload(const Row &row);

    // The first row of the type, if the form has one.
    Row rowOfType(Kind kind) const;
    // The cash-back of an amount at a rate, both read as leading numbers, in single precision.
    static QString cashBackText(const QString &amount, const QString &ratio);
    // The signed-in account's leading number, held at the 32-bit limits; the uploads' uid.
    static qint32 uploadUid(const QString &account);

    platform::TableView *listTableView = nullptr;
    platform::View *bottomView = nullptr;
    platform::Button *applyBtn = nullptr;
    platform::Button *cancelBtn = nullptr;
    std::vector<Row> dataList;
    Row currentPicItem;
    bool isKeyboardTracking = false;
    // Return moves to the next field; on the last one it is the done key.
    platform::KeyboardReturnKeyHandler *returnKeyHandler = nullptr;
    // From the first pass of "确认" until its chain (uploads, then the verification) ends: further taps
    // are ignored.
    platform::SubmitGuard submitting;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;

private:
    void createUI();
    void placeBottomBar(double bottomInset);
    double restingBottomInset() const;
    void removeKeyboardCtl();
    platform::TableViewCell *cellForRow(const Row &row);
    void didSelectRow(const Row &row);
    void remeasureRows();
    void postVerification();
    QVariantMap verificationParams() const;
    void submissionEnded();
    void showCameraDeniedAlert();
    void showCamera();

    HLWelfareItem m_welfareItem;
    std::vector<QMetaObject::Connection> keyboardConnections_;
    platform::net::RequestOwner requests_;
};
