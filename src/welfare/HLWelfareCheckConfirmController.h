#pragma once

#include "photopicker/HLPhotoItem.h"
#include "platform/ui/ViewController.h"
#include "welfare/HLWelfareCheckConfirmCellItem.h"
#include "welfare/HLWelfareItem.h"

#include <memory>
#include <vector>

class HLWelfareConfirmPictures;
class HLWelfareConfirmSubmission;

namespace platform {
class Button;
class ImagePickerController;
struct ImagePickerMediaInfo;
class KeyboardReturnKeyHandler;
class TableView;
class TableViewCell;
struct IndexPath;
}  // namespace platform

// The cash-back verification form: the voucher's fixed data, the homeowner's order, the amount paid,
// the payout way and two rows of photos. New pictures and the pager are its pictures part; what "确认"
// starts (uploads row by row, then the verification) is its submission part.
class HLWelfareCheckConfirmController : public platform::ViewController {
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

    // New pictures (the source sheet, the camera, the album) and the pager: the pictures part's.
    void presentSheetView();
    void showCameraCtl();
    void showPhotoPickerCtl();
    void imagePickerControllerDidFinishPickingMediaWithInfo(platform::ImagePickerController *picker,
                                                            const platform::ImagePickerMediaInfo &info);
    void photoPickerFinishSelectPhotos(const QList<HLPhotoItemPtr> &items);
    void presentPreviewChooseCtl(const Pic &tapped);
    // The picture row whose tile was tapped last.
    const Row &currentPicItem() const;
    HLWelfareConfirmPictures &pictures() const { return *pictures_; }

    // One pass of a submission, and the upload of one picture row: the submission part's.
    void reqForCheckWelfare();
    void reqForUpload(const Row &row);

    // The first row of the kind, if the form has one.
    Row rowOfType(Kind kind) const;
    // The cash-back of an amount at a rate, both read as leading numbers, in single precision.
    static QString cashBackText(const QString &amount, const QString &ratio);

    platform::TableView *listTableView = nullptr;
    platform::View *bottomView = nullptr;
    platform::Button *applyBtn = nullptr;
    platform::Button *cancelBtn = nullptr;
    std::vector<Row> dataList;
    bool isKeyboardTracking = false;
    // Return moves to the next field; on the last one it is the done key.
    platform::KeyboardReturnKeyHandler *returnKeyHandler = nullptr;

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
    void picturesChanged();

    HLWelfareItem m_welfareItem;
    std::vector<QMetaObject::Connection> keyboardConnections_;
    // Last: the parts go before the rows and the voucher they read, their calls with them.
    std::unique_ptr<HLWelfareConfirmPictures> pictures_;
    std::unique_ptr<HLWelfareConfirmSubmission> submission_;
};
