/*
 * Sets up the verification-form fixture. SetUp signs in an account, prepares uploads and allows
 * the camera. It installs a camera that returns a sideways JPEG written into a temporary folder,
 * then shows a plain root. Tests push the form with pushForm, which every other helper relies on
 * because they all read form. The cell helpers scroll a row into view before using it, fillForm
 * chains the choice, text and camera helpers in form order, and the last three helpers read what
 * the fake servers recorded.
 */
#include "WelfareFormFixture.h"
#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVReqMethods.h"

#include "account/GeneralProperty.h"
#include "account/OVUser.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/ImagePickerController.h"
#include "platform/ui/NavigationController.h"
#include "support/PhoneJpegs.h"
#include "upload/HLUdpFileTaskManager.h"
#include "welfare/HLWelfareCheckActivityListController.h"
#include "welfare/HLWelfareConfirmOrderTypeCell.h"
#include "welfare/HLWelfareConfirmPicCell.h"
#include "welfare/HLWelfareConfirmTextCell.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QSet>

using namespace Qt::StringLiterals;

namespace welfaretest {

QByteArray WelfareFormFixture::sidewaysJpeg() {
    // The left half is red and the right half (x 20 to 39) is blue, so a wrong rotation shows in
    // where the colours land.
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::red);
    for (int y = 0; y < 20; ++y)
        for (int x = 20; x < 40; ++x) image.setPixel(x, y, qRgb(0, 0, 255));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    // Saved at quality 95, then stamped with EXIF orientation 6, giving the 40 × 20 picture that
    // stands 20 wide and 40 high.
    image.save(&buffer, "JPEG", 95);
    return orvotest::withExifOrientation(buffer.data(), 6);
}

void WelfareFormFixture::SetUp() {
    AppFixture::SetUp();
    orvoUser()->account = u"10001"_s;
    HLUdpFileTaskManager::shared().setupWithProjectType(4, 1);
    cameraPermission.status = platform::scan::CameraPermission::kAuthorized;
    // The file is written before the camera is made, because the camera is given this path.
    const QString picture = cameraFolder.filePath(u"capture.jpg"_s);
    QFile file(picture);
    file.open(QIODevice::WriteOnly);
    file.write(sidewaysJpeg());
    file.close();
    camera = std::make_unique<FixtureCamera>(QStringList{picture});
    root = show(new platform::ViewController);
}

void WelfareFormFixture::TearDown() {
    // The form pointer is cleared and the camera reset before the base teardown; the camera's
    // destructor unshares it with setShared(nullptr).
    form = nullptr;
    camera.reset();
    AppFixture::TearDown();
}

HLWelfareItem WelfareFormFixture::cashBackVoucher() {
    HLWelfareItem voucher;
    voucher.welfare_id = u"8801"_s;
    voucher.type = 2;
    voucher.title = u"下单返现5%"_s;
    voucher.back_ratio = u"5"_s;
    voucher.mobile = u"13800000000"_s;
    return voucher;
}

HLWelfareCheckConfirmController *WelfareFormFixture::pushForm(const HLWelfareItem &voucher) {
    form = new HLWelfareCheckConfirmController;
    form->setWelfareItem(voucher);
    navigation().pushViewController(form, true);
    // One second of settling lets the animated push finish before the tests look at cells.
    settle(1);
    return form;
}

// A linear search by kind that gives -1 when the form has no such row, which visibleCell turns
// into nullptr.
int WelfareFormFixture::rowIndex(Kind kind) const {
    for (size_t i = 0; i < form->dataList.size(); ++i)
        if (form->dataList[i]->kind() == kind) return int(i);
    return -1;
}

platform::TableViewCell *WelfareFormFixture::visibleCell(Kind kind) {
    const int row = rowIndex(kind);
    if (row < 0) return nullptr;
    // Scrolling the row to the middle first makes the table create its cell, so cellForRow can
    // return it.
    form->listTableView->scrollToRow({0, row}, platform::TableView::ScrollPosition::Middle);
    ui.flush();
    return form->listTableView->cellForRow({0, row});
}

void WelfareFormFixture::typeInto(Kind kind, const QString &text) {
    auto *cell = cellOf<HLWelfareConfirmTextCell>(kind);
    // If the row has no text cell, the failure message prints the kind's number.
    ASSERT_NE(cell, nullptr) << quint64(kind);
    ui.type(cell->contentTextField, text);
    ui.flush();
}

void WelfareFormFixture::chooseOrderType(bool fairOrder) {
    auto *cell = cellOf<HLWelfareConfirmOrderTypeCell>(Kind::OrderType);
    ASSERT_NE(cell, nullptr);
    // true taps the unlimited button, false taps the limited one.
    ui.tap(fairOrder ? cell->unLimitBtn : cell->limitBtn);
    ui.flush();
}

void WelfareFormFixture::chooseFair(const QString &id, const QString &title) {
    // The fair list reply is scripted before the row is tapped, since the chooser asks for it when
    // it opens.
    server.reply(u"harlo.erp.apporderprize.getFairSelectList"_s,
                 orvotest::ok(QJsonArray{QJsonObject{{"id", id}, {"fair_name", title}}}));
    platform::TableViewCell *row = visibleCell(Kind::Activity);
    ASSERT_NE(row, nullptr);
    ui.tap(row);
    settle(1);
    auto *chooser = top<HLWelfareCheckActivityListController>();
    ASSERT_NE(chooser, nullptr);
    // Waits for the listed title before tapping it, then waits for the form to be back on top.
    ASSERT_TRUE(waitFor([&] { return ui.showsText(title); }));
    ui.tap(title);
    settle(1);
    ASSERT_TRUE(waitFor([&] { return top<HLWelfareCheckConfirmController>() == form; }));
}

bool WelfareFormFixture::tapTile(Kind kind, int tile) {
    auto *cell = cellOf<HLWelfareConfirmPicCell>(kind);
    if (!cell) return false;
    // -1 stands for the last tile, which is the add tile because picture rows keep it at the end;
    // with two pictures, picList has 3 entries and tile becomes 2.
    if (tile < 0) tile = int(form->rowOfType(kind)->picList.size()) - 1;
    platform::CollectionViewCell *tileCell = cell->mCollectionView->cellForItem({0, tile});
    if (!tileCell) return false;
    ui.tap(tileCell);
    settle(1);
    return true;
}

void WelfareFormFixture::takeCameraPhoto(Kind kind) {
    const int before = realPictureCount(kind);
    ASSERT_TRUE(tapTile(kind));
    // The add tile must offer the "拍摄" choice before the shutter can be reached.
    ASSERT_TRUE(ui.showsText(u"拍摄"_s));
    ui.tap(u"拍摄"_s);
    settle(1);
    auto *picker = presented<platform::ImagePickerController>();
    ASSERT_NE(picker, nullptr);
    ui.tap(picker->shutterButton);
    // The photo counts as taken once the row has one more real picture than before.
    ASSERT_TRUE(waitFor([&] { return realPictureCount(kind) == before + 1; }));
    settle(1);
}

int WelfareFormFixture::realPictureCount(Kind kind) const {
    const auto row = form->rowOfType(kind);
    // picList size minus the add tile, so a row with only the add tile gives 0; gives -1 when the
    // form has no such row.
    return row ? int(row->picList.size()) - 1 : -1;
}

void WelfareFormFixture::fillForm(int orderPictures, int payPictures) {
    ASSERT_NO_FATAL_FAILURE(chooseOrderType(true));
    ASSERT_NO_FATAL_FAILURE(chooseFair(u"91"_s, u"2026冬季家博会"_s));
    ASSERT_NO_FATAL_FAILURE(typeInto(Kind::UserName, u"张三"_s));
    ASSERT_NO_FATAL_FAILURE(typeInto(Kind::Order, u"20261214"_s));
    ASSERT_NO_FATAL_FAILURE(typeInto(Kind::Amount, u"1000"_s));
    // Pictures come after the text rows, and each call waits for its own new tile.
    for (int i = 0; i < orderPictures; ++i) ASSERT_NO_FATAL_FAILURE(takeCameraPhoto(Kind::OrderPic));
    for (int i = 0; i < payPictures; ++i) ASSERT_NO_FATAL_FAILURE(takeCameraPhoto(Kind::PayPic));
}

QList<orvotest::RecordedRequest> WelfareFormFixture::verifications() const {
    QList<orvotest::RecordedRequest> found;
    for (const auto &request : server.requests())
        if (request.method == QLatin1String(OVReqMethod::kWelfareVerification)) found.append(request);
    return found;
}

QStringList WelfareFormFixture::uploadJobs() const {
    QStringList jobs;
    for (const auto &upload : fileServer.uploads())
        if (!jobs.contains(upload.guid)) jobs.append(upload.guid);
    return jobs;
}

int WelfareFormFixture::filesInJob(const QString &guid) const {
    int count = 0;
    for (const auto &upload : fileServer.uploads())
        if (upload.guid == guid) ++count;
    return count;
}

}  // namespace welfaretest
