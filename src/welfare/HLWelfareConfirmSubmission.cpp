/*
 * Runs the voucher verification in stages. submit starts it at most once at a time.
 * reqForCheckWelfare uploads the first order or pay picture row that still has a picture without
 * an address. The upload's result re-enters reqForCheckWelfare until no such picture remains.
 * postVerification then sends the form's values built by verificationParams. submitting_ is
 * cancelled on any failure. upload_ holds the running upload's id so it can be cancelled.
 */
#include "welfare/HLWelfareConfirmSubmission.h"

#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseReq+Welfare.h"
#include "account/OVUser.h"
#include "platform/foundation/Guard.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Leave.h"
#include "platform/foundation/Logger.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"
#include "uikit/UIView+HLProgressHUD.h"
#include "upload/HLUdpFileTaskManager.h"

#include <QStringList>
#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;
using Kind = HLWelfareCheckConfirmCellItem::Kind;
using Pic = HLWelfareCheckConfirmCellItem::Pic;

HLWelfareConfirmSubmission::HLWelfareConfirmSubmission(platform::ViewController *screen,
                                                       const HLWelfareItem &voucher,
                                                       const std::vector<Row> &rows)
    : QObject(screen), screen_(screen), voucher_(voucher), rows_(rows) {
    // The running upload is cancelled both through this onLeave hook and in the destructor.
    platform::onLeave(this, this, [this] { cancelUpload(); });
}

HLWelfareConfirmSubmission::~HLWelfareConfirmSubmission() {
    cancelUpload();
}

void HLWelfareConfirmSubmission::cancelUpload() {
    // Clears upload_ while passing on the old id, so a later cancel does not hand over the same id
    // again.
    HLUdpFileTaskManager::shared().cancelUploadFileTaskWithGuid(std::exchange(upload_, {}));
}

void HLWelfareConfirmSubmission::submit() {
    // One submission at a time: a second tap while uploads or the verification run would upload again.
    if (!submitting_.begin()) return;
    reqForCheckWelfare();
}

void HLWelfareConfirmSubmission::reqForCheckWelfare() {
    hl_showActivity(screen_->view());
    // Order pictures come before pay pictures, and one row is uploaded per pass.
    for (Kind kind : {Kind::OrderPic, Kind::PayPic}) {
        const Row row = HLWelfareCheckConfirmCellItem::firstOfKind(rows_, kind);
        // A missing row or a row whose real pictures all have addresses needs no upload.
        const bool lacksAddress = row && std::ranges::any_of(row->realPictures(), [](const Pic &pic) {
                                      return pic->fileUrl.isEmpty();
                                  });
        if (lacksAddress) {
            reqForUpload(row);
            return;
        }
    }
    postVerification();
}

void HLWelfareConfirmSubmission::reqForUpload(const Row &row) {
    hl_showActivityMessage(screen_->view(), u"图片上传中"_s);
    const std::vector<Pic> pictures = row->realPictures();
    QStringList paths;
    for (const Pic &pic : pictures) paths.append(pic->filepath);
    const std::shared_ptr<OVUser> user = OVUser::currentOrvoUser();
    // Without a current user, an empty account is passed to uploadUid.
    const qint32 uid = uploadUid(user ? user->account : QString());
    // The addresses belong to the pictures, which outlive the form; the rest of the chain does not.
    auto next = platform::guard(this, [this](bool stored) {
        upload_.clear();
        if (stored) {
            reqForCheckWelfare();
            return;
        }
        hl_showError(screen_->view(), u"上传失败，请稍后重试"_s);
        submitting_.cancel();
    });
    // The progress callback is empty; the activity message set above stays for the whole upload.
    upload_ = HLUdpFileTaskManager::shared().uploadFileWithModuleTypePathList(
        HLUdpFileTaskManager::OrdinaryFiles, paths, uid, [](const QString &, int, int, int, int, double) {},
        [pictures, next](int result, const QString &, const QStringList &urls, const QString &) mutable {
            // Fewer addresses than pictures would leave the row short and start the same upload again.
            const bool stored =
                result == HLUdpFileTaskManager::kResultStored && urls.size() >= qsizetype(pictures.size());
            if (!stored) {
                platform::log::error("upload of a picture row failed with result {}", result);
                next(false);
                return;
            }
            // Addresses are assigned by position: the i-th address goes to the i-th picture, in
            // the order of the paths list. Any addresses beyond the picture count are ignored.
            for (size_t i = 0; i < pictures.size(); ++i) pictures[i]->fileUrl = urls.at(qsizetype(i));
            next(true);
        });
}

QVariantMap HLWelfareConfirmSubmission::verificationParams() const {
    // Rows of any kind not listed below add nothing, and the text rows add their key only when the
    // content is not null.
    QVariantMap params{{u"u_welfare_id"_s, voucher_.welfare_id}};
    auto putText = [&params](const QString &key, const QString &value) {
        if (!value.isNull()) params.insert(key, value);
    };
    for (const Row &row : rows_) {
        switch (row->kind()) {
            case Kind::Seller:
                if (row->selectSeller) params.insert(u"seller_id"_s, row->selectSeller->seller_id);
                break;
            case Kind::OrderType:
                // Index 0 maps to "2" and any other index to "1".
                params.insert(u"order_type"_s, row->index == 0 ? u"2"_s : u"1"_s);
                break;
            case Kind::Activity:
                if (row->selectActivity) {
                    params.insert(u"fair_id"_s, row->selectActivity->activityId);
                    params.insert(u"fair_name"_s, row->selectActivity->title);
                }
                break;
            case Kind::UserName:
                putText(u"name"_s, row->content);
                break;
            case Kind::Order:
                putText(u"order_no"_s, row->content);
                break;
            case Kind::Amount:
                putText(u"amount"_s, row->content);
                break;
            case Kind::OrderPic:
            case Kind::PayPic: {
                QStringList urls;
                // The addresses are joined with commas under one key per row kind. A row with no
                // real pictures adds no key.
                for (const Pic &pic : row->realPictures()) urls.append(pic->fileUrl);
                if (!urls.isEmpty())
                    params.insert(row->kind() == Kind::OrderPic ? u"order_data"_s : u"pay_data"_s,
                                  urls.join(u','));
                break;
            }
            case Kind::Remark:
                putText(u"remark"_s, row->content);
                break;
            case Kind::PayType:
                // Example: index 1 gives "2", index 2 gives "3", and 0 or any other index gives
                // "1".
                params.insert(u"back_type"_s, row->index == 1 ? u"2"_s : row->index == 2 ? u"3"_s : u"1"_s);
                break;
            default:
                break;
        }
    }
    return params;
}

void HLWelfareConfirmSubmission::postVerification() {
    // requests_ keeps the request for as long as this object lives.
    requests_.own(OVBaseReq::welfareVerificationWithParamer(
        verificationParams(), platform::guard(this, [this](bool success, const QString &message) {
            if (!success) {
                hl_showError(screen_->view(), message);
                submitting_.cancel();
                return;
            }
            // On success submitting_ is left begun, so a tap before the pop does nothing. The pop
            // is guarded.
            hl_showSuccess(screen_->view(), u"核销成功"_s, platform::guard(this, [this] {
                               screen_->navigationController()->popViewController(true);
                           }));
        })));
}

qint32 HLWelfareConfirmSubmission::uploadUid(const QString &account) {
    const qint64 number = platform::integerValue(account);
    // Accounts whose numbers fall outside the qint32 range are clamped to its ends. For example,
    // 3000000000 becomes 2147483647.
    return qint32(
        std::clamp<qint64>(number, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()));
}
