#pragma once

#include "platform/foundation/SubmitGuard.h"
#include "platform/net/RequestOwner.h"

#include <QJsonObject>
#include <QObject>
#include <QVariantMap>
#include <functional>
#include <optional>

namespace platform {
class View;
class ViewController;
}  // namespace platform

// The new-customer form's "完成" road: the rows' check, the member check and its confirmation, the
// creation of the ticket and where the screen goes after it. One road at a time: a tap while the
// check, the alert or the creation is under way is ignored. Lives as long as the form that holds it.
class OVNewCustomerSubmission : public QObject {
public:
    // What the road reads of the form.
    struct Form {
        platform::ViewController *screen = nullptr;
        // The text of the first row check that fails; empty when every row is filled.
        std::function<QString()> missingEntry;
        std::function<QString()> phone;
        std::function<bool()> isElectronic;
        // Nothing when the gift switch is on without a gift.
        std::function<std::optional<QVariantMap>()> ticketParameters;
    };

    explicit OVNewCustomerSubmission(Form form);

    void doneHandle();
    // Both run on what "完成" read of the rows.
    void verifyUserInfo();
    void addTicket();
    bool isSubmitting() const { return submitting_.busy(); }

private:
    // The rows as "完成" found them.
    struct Entry {
        QString phone;
        bool electronic = false;
        std::optional<QVariantMap> ticketParameters;
    };

    void showConfirmAlert(const QString &message, const QString &confirmTitle);
    void didAddTicket(const QVariantMap &params, const QJsonObject &data);
    void endSubmission();
    platform::View *view() const;

    Form form_;
    Entry entry_;
    // From "完成" until the member check, its alert or the creation ends.
    platform::SubmitGuard submitting_;
    platform::net::RequestOwner requests_{this};
};
