#pragma once

#include "gifts/HLRedeemGroupItem.h"
#include "platform/ui/View.h"

#include <QList>
#include <functional>

namespace platform {
class Button;
class CollectionView;
}  // namespace platform

// The foot of a redemption list: one chip per group in a row that scrolls sideways, and the commit
// button. It reports taps and changes no group.
class HLRedeemCommitView : public platform::View {
    Q_OBJECT
public:
    static constexpr double kChipHeight = 52;

    explicit HLRedeemCommitView(QWidget *parent = nullptr);
    explicit HLRedeemCommitView(const QRectF &frame, QWidget *parent = nullptr);

    quint64 listType = 0;
    QList<HLRedeemGroupRef> dataList;
    std::function<void(const HLRedeemGroupRef &)> clickItemBlock;
    std::function<void()> clickCommitBtnBlock;

    // Keeps the groups and rebuilds every chip.
    void reloadView(const QList<HLRedeemGroupRef> &groups);
    void didClickCommitBtn();

    platform::CollectionView *dateCollectionView = nullptr;
    platform::Button *commitBtn = nullptr;

private:
    void createUI();
};
