#pragma once

#include "platform/media/SystemSound.h"
#include "platform/net/RequestOwner.h"
#include "platform/ui/ViewController.h"
#include "uikit/HLTextField.h"

#include <QPointer>

namespace platform {
class Label;
}

// "蓝牙扫码": a scanner gun that types like a keyboard feeds ticket numbers into the field; every return
// runs the card-gate check and shows its outcome under the field. The display stays on while it shows.
class HLBlueScanResultController : public platform::ViewController, public HLTextFieldDelegate {
    Q_OBJECT
public:
    // The card gate's own source code for the check.
    static inline const QString kSource = QStringLiteral("10");

    explicit HLBlueScanResultController(QObject *parent = nullptr);

    QPointer<HLTextField> inputTextField;
    QPointer<platform::Label> ticketInfoLabel;

    void createUI();
    void hl_textFieldTextChange(HLTextField *) override;
    bool hl_textFieldShouldReturn(HLTextField *) override;
    void carmenChectStatusForBarcode(const QString &barcode);
    void hideInfoView();

    static void playSystemSoundWithID(platform::media::SoundId soundId);
    static platform::media::SoundId getBeepSoundID();
    static platform::media::SoundId getMismatchSoundID();

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;

private:
    void showOutcome(const QString &barcode, const QString &message, const QString &ticketName,
                     const QString &mobile, const QString &name);
    platform::net::RequestOwner requests_{this};
};
