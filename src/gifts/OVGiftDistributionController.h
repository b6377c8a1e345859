#pragma once

#include "gifts/OVGiftItem.h"
#include "platform/foundation/SubmitGuard.h"
#include "platform/net/RequestOwner.h"
#include "platform/ui/ViewController.h"

#include <functional>
#include <memory>

namespace platform {
class Button;
class Label;
}  // namespace platform

// The card that confirms the hand-out of one gift and posts it; for a fair gift still to be handed out it
// offers to turn the gift into an IOU instead. Its only outlet is the result block, (success, IOU), called
// once per answered grant; it dismisses itself.
class OVGiftDistributionController : public platform::ViewController {
    Q_OBJECT
public:
    explicit OVGiftDistributionController(std::shared_ptr<OVGiftItem> giftItem, QObject *parent = nullptr);

    // Over the full screen whatever the presenter asks, so the screen beneath stays visible.
    platform::ModalPresentationStyle modalPresentationStyle() const override;

    const std::shared_ptr<OVGiftItem> &giftItem() const { return giftItem_; }
    QString sourceBarCode() const { return sourceBarCode_; }
    void setSourceBarCode(const QString &code) { sourceBarCode_ = code; }
    bool isSaleGift() const { return isSaleGift_; }
    void setIsSaleGift(bool saleGift) { isSaleGift_ = saleGift; }
    void setDistributeResultHandle(std::function<void(bool success, bool changedToIOU)> handle) {
        distributeResultHandle_ = std::move(handle);
    }

    void cancelClicked();
    void changeToIOUClicked();
    void sureClicked();

    platform::View *cardView = nullptr;
    platform::Label *questionLabel = nullptr;
    platform::Button *changeToIOUBtn = nullptr;
    platform::Button *cancelBtn = nullptr;
    platform::Button *sureBtn = nullptr;

protected:
    void viewDidLoad() override;

private:
    void createUI();
    void grantAnswered(bool success, bool changedToIOU, const QString &successText, const QString &message);

    std::shared_ptr<OVGiftItem> giftItem_;
    QString sourceBarCode_;
    bool isSaleGift_ = false;
    std::function<void(bool, bool)> distributeResultHandle_;
    // "确定" grants (or turns into an IOU) once per tap that reaches the server.
    platform::SubmitGuard granting_;
    platform::net::RequestOwner requests_{this};
};
