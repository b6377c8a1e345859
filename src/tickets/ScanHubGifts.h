#pragma once

#include "platform/foundation/SubmitGuard.h"
#include "platform/net/RequestOwner.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>

class OVGiftInputPhoneView;
class OVGiftMultiSelectView;
class ScanHubLink;
struct OVGiftItem;

// The scan hub's gift panels: a gift code, or a phone number with its texted code, lists the homeowner's
// gifts to hand out. The exhibitor-gift type asks the exhibitor variants of each call.
class ScanHubGifts : public QObject {
public:
    explicit ScanHubGifts(ScanHubLink &hub);

    void showPhonePanel();
    // A code read behind the phone panel would replace the number being typed.
    bool phonePanelUp() const;
    void loadGiftsForCode(const QString &code, const QString &verifyCode);
    void sendCodeForPhone(const QString &phone);
    void distributeGift(const std::shared_ptr<OVGiftItem> &gift, const QString &sourceBarCode);
    void closeGiftDistribution();

    OVGiftInputPhoneView *giftInputView() const;
    OVGiftMultiSelectView *multiSelectView() const;

private:
    OVGiftInputPhoneView *giftInput();
    OVGiftMultiSelectView *giftList();
    void hideGiftInput();
    bool saleGifts() const;

    ScanHubLink &hub_;
    QPointer<OVGiftInputPhoneView> giftInputView_;
    QPointer<OVGiftMultiSelectView> multiSelectView_;
    // One SMS code out at a time.
    platform::SubmitGuard smsSending_;
    platform::net::RequestOwner requests_{this};
};
