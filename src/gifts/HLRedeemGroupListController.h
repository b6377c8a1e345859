#pragma once

#include "gifts/HLRedeemGroupItem.h"
#include "platform/ui/ViewController.h"

#include <functional>

namespace platform {
class Button;
class Label;
class TableView;
class TableViewCell;
struct IndexPath;
}  // namespace platform

// A card over the redemption list with every entry of one of its groups. It shows the list's own
// group record and hands every change back through the blocks, so list, headers and bar follow.
class HLRedeemGroupListController : public platform::ViewController {
    Q_OBJECT
public:
    explicit HLRedeemGroupListController(QObject *parent = nullptr);

    // The platform's custom presentation: the list stays visible under the card's backdrop.
    platform::ModalPresentationStyle modalPresentationStyle() const override;

    HLRedeemGroupRef groupItem;
    quint64 listType = 0;
    std::function<void(const HLRedeemOrderRef &)> removeOrderBlock;
    std::function<void(const HLRedeemGiftRef &, quint64 groupType)> removeGiftBlock;
    std::function<void()> configStatusBlock;
    std::function<void()> listCtlDismissBlock;

    void clickCloseBtn();
    void configNavTitle();

    platform::View *cardView = nullptr;
    platform::Label *titleLabel = nullptr;
    platform::Button *closeBtn = nullptr;
    platform::TableView *listTableView = nullptr;

protected:
    void viewDidLoad() override;

private:
    void createUI();
    void createTable();
    platform::TableViewCell *cellForRow(platform::TableView *table, platform::IndexPath path);
    double heightForRow(int row) const;
    void deleteOrder(const HLRedeemOrderRef &order);
    void deleteGift(const HLRedeemGiftRef &gift, quint64 groupType);
    void entryRemoved();
    void didSelectRow(int row);
};
