#pragma once

#include "support/AppFixture.h"
#include "support/FakeCameraPermission.h"
#include "support/FakeFileServer.h"
#include "support/FakeOrganiserServer.h"

#include "platform/scan/StillCamera.h"
#include "platform/ui/TableView.h"
#include "welfare/HLWelfareCheckConfirmController.h"
#include "welfare/HLWelfareItem.h"

#include <QTemporaryDir>
#include <memory>

namespace welfaretest {

// A camera whose pictures come from a file, installed as the shared one while it lives.
class FixtureCamera : public platform::scan::FileStillCamera {
public:
    explicit FixtureCamera(const QStringList &files) : FileStillCamera(files) { setShared(this); }
    ~FixtureCamera() override { setShared(nullptr); }
};

// The verification form pushed over a plain root with a cash-back voucher, against the fake
// organiser server and the fake file server; the signed-in account is "10001"; the camera is
// allowed and returns a picture file stored sideways (EXIF orientation 6: 40 x 20 pixels that
// stand 20 wide and 40 high).
class WelfareFormFixture : public orvotest::AppFixture {
protected:
    using Kind = HLWelfareCheckConfirmCellItem::Kind;

    void SetUp() override;
    void TearDown() override;

    // Type 2, "back_ratio" "5", no exhibitor.
    static HLWelfareItem cashBackVoucher();
    // The sideways picture the camera returns, and the bytes of such a file.
    static QByteArray sidewaysJpeg();

    HLWelfareCheckConfirmController *pushForm(const HLWelfareItem &voucher = cashBackVoucher());

    // The row of the type on screen (scrolled to), or nullptr when the form has no such row.
    template <typename Cell>
    Cell *cellOf(Kind kind) {
        return qobject_cast<Cell *>(visibleCell(kind));
    }
    platform::TableViewCell *visibleCell(Kind kind);
    int rowIndex(Kind kind) const;

    void typeInto(Kind kind, const QString &text);
    void chooseOrderType(bool fairOrder);
    // Opens the fair chooser of the form's fair row and takes the fair it lists.
    void chooseFair(const QString &id, const QString &title);
    // Taps a tile of the picture row, its add tile when `tile` is -1; false when it is not on screen.
    bool tapTile(Kind kind, int tile = -1);
    // "拍摄" from the add tile of the picture row, then the shutter; waits for the new tile.
    void takeCameraPhoto(Kind kind);
    // Everything the submit button needs, with pictures in both rows.
    void fillForm(int orderPictures = 1, int payPictures = 1);
    int realPictureCount(Kind kind) const;

    // Verification requests and uploads (by job) as the servers received them.
    QList<orvotest::RecordedRequest> verifications() const;
    QStringList uploadJobs() const;
    int filesInJob(const QString &guid) const;

    orvotest::FakeOrganiserServer server;
    orvotest::FakeFileServer fileServer;
    orvotest::FakeCameraPermission cameraPermission;
    QTemporaryDir cameraFolder;
    std::unique_ptr<FixtureCamera> camera;
    platform::ViewController *root = nullptr;
    HLWelfareCheckConfirmController *form = nullptr;
};

}  // namespace welfaretest
