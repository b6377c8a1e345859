#pragma once

#include "platform/foundation/SubmitGuard.h"
#include "platform/net/RequestOwner.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"

#include <QPointer>
#include <QString>
#include <optional>

namespace platform {
class Button;
}

// "虚拟拨号": the homeowner's real number is exchanged on the server for a bound virtual number, which is
// dialled; the same button releases the binding again. The binding lives only here and on the server.
class OVVirtualCallController : public platform::ViewController, public platform::TextFieldDelegate {
    Q_OBJECT
public:
    static constexpr qsizetype kMaxLength = 11;

    explicit OVVirtualCallController(QObject *parent = nullptr);

    void callBtnClicked();
    void getVirtualNumberForPhone(const QString &phone);
    void unBindCurrentVirturalNum();
    void clearBtnClicked();

    bool textFieldShouldChangeCharacters(platform::TextField *field, platform::TextRange range,
                                         const QString &string) override;

    // The binding held; whether there is one decides what the call button does.
    std::optional<QString> currentBindId;
    QString bindPlatform;
    QPointer<platform::TextField> textField;
    QPointer<platform::Button> callBtn;
    QPointer<platform::Button> clearBtn;

protected:
    void viewDidLoad() override;

private:
    void setupViews();
    // The button binds or releases a number: one at a time.
    platform::SubmitGuard binding_;
    platform::net::RequestOwner requests_{this};
};
