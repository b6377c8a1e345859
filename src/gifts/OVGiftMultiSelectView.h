#pragma once

#include "gifts/OVGiftItem.h"
#include "platform/ui/View.h"

#include <QList>
#include <functional>
#include <memory>

namespace platform {
class Button;
class Label;
class TableView;
}  // namespace platform

// The list of gifts one look-up found, over the whole screen of its owner, which shows and hides it. It
// reports only through its operate block: (YES, gift, code) for a gift that can be handed out, (NO, no
// gift, no code) from the close button.
class OVGiftMultiSelectView : public platform::View {
    Q_OBJECT
public:
    // The records are shared with the owner and the hand-out confirmation, so a state written into one
    // shows on the reloaded row.
    using GiftItems = std::shared_ptr<QList<std::shared_ptr<OVGiftItem>>>;
    using OperateHandle =
        std::function<void(bool operate, const std::shared_ptr<OVGiftItem> &gift, const QString &code)>;

    // One shared record per gift of a look-up's reply, in reply order.
    static GiftItems makeGiftItems(const QList<OVGiftItem> &gifts);

    explicit OVGiftMultiSelectView(const QRectF &frame = {}, QWidget *parent = nullptr);

    const GiftItems &giftItems() const { return giftItems_; }
    // Another list object resizes and reloads the list; the very same object again changes nothing.
    void setGiftItems(const GiftItems &items);
    QString currentCode() const { return currentCode_; }
    void setCurrentCode(const QString &code) { currentCode_ = code; }
    void setOpreateHandle(OperateHandle handle) { opreateHandle_ = std::move(handle); }
    void reloadData();

    // 130 points a gift up to three, 550 (scrolling) above; less where the screen has no room for it.
    static double listHeightFor(qsizetype count);

    void layoutSubviews() override;

    platform::View *cardView = nullptr;
    platform::Label *titleLabel = nullptr;
    platform::TableView *tableView = nullptr;
    platform::Button *closeBtn = nullptr;

private:
    void createUI();
    void setupList();
    double lowestCardBottom() const;
    double roomForList() const;
    void placeList();
    void operateGift(const std::shared_ptr<OVGiftItem> &gift);

    GiftItems giftItems_;
    QString currentCode_;
    OperateHandle opreateHandle_;
    double wantedListHeight_ = 0;
    // The list's height and the overlay's height it was placed for.
    double placedListHeight_ = -1;
    double placedIn_ = -1;
};
