#pragma once

#include "platform/foundation/SubmitGuard.h"
#include "platform/net/RequestOwner.h"
#include "welfare/HLWelfareCheckConfirmCellItem.h"
#include "welfare/HLWelfareItem.h"

#include <QObject>
#include <QVariantMap>
#include <memory>
#include <vector>

namespace platform {
class ViewController;
}

// What "确认" starts on the verification form: a chain of passes that uploads one picture row lacking
// addresses at a time, the order pictures first, and then sends the verification. One submission at a
// time; a further tap while it runs is ignored.
class HLWelfareConfirmSubmission : public QObject {
    Q_OBJECT
public:
    using Row = std::shared_ptr<HLWelfareCheckConfirmCellItem>;

    // `screen` shows the waiting and the outcome and is popped after a verification; `voucher` and
    // `rows` are the form's. The screen owns this part, so all three outlive it.
    HLWelfareConfirmSubmission(platform::ViewController *screen, const HLWelfareItem &voucher,
                               const std::vector<Row> &rows);
    ~HLWelfareConfirmSubmission() override;

    // Starts a submission unless one is running.
    void submit();
    // One pass: uploads the first picture row that lacks addresses, or verifies.
    void reqForCheckWelfare();
    void reqForUpload(const Row &row);

    // The signed-in account's leading number, held at the 32-bit limits; the uploads' uid.
    static qint32 uploadUid(const QString &account);

private:
    QVariantMap verificationParams() const;
    void postVerification();
    // The running upload, if any, is given up: the form has left or goes.
    void cancelUpload();

    platform::ViewController *screen_;
    const HLWelfareItem &voucher_;
    const std::vector<Row> &rows_;
    platform::SubmitGuard submitting_;
    // The guid of the running upload.
    QString upload_;
    // Last: the verification call is cancelled before anything it touches goes.
    platform::net::RequestOwner requests_{this};
};
