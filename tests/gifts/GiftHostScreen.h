#pragma once

#include "gifts/OVGiftItem.h"
#include "platform/ui/ViewController.h"

#include <QList>
#include <memory>
#include <utility>

class OVGiftInputPhoneView;
class OVGiftMultiSelectView;

// Plays the scan hub's part around the gift views: makes the phone panel and the gift list once, hidden,
// asks for SMS codes and gift lists, presents the hand-out confirmation and writes its result back.
class GiftHostScreen : public platform::ViewController {
    Q_OBJECT
public:
    // Exhibitor gifts (the hub's scan type 7) or fair gifts (type 5).
    explicit GiftHostScreen(bool saleGifts, QObject *parent = nullptr);

    // What the hub's "输入手机号" does.
    void openPhonePanel();
    // A scanned gift code (no SMS code), or the phone panel's phone number and SMS code.
    void loadGiftsForCode(const QString &code, const QString &smsCode = {});
    void sendCodeForPhone(const QString &phone);
    void distributeGift(const std::shared_ptr<OVGiftItem> &gift, const QString &code);
    void closeGiftDistribution();

    OVGiftInputPhoneView *giftInputView = nullptr;
    OVGiftMultiSelectView *multiSelectView = nullptr;
    // Every (success, IOU) the confirmation reported, in order.
    QList<std::pair<bool, bool>> results;
    int closeCount = 0;

protected:
    void viewDidLoad() override;

private:
    bool saleGifts_;
};
