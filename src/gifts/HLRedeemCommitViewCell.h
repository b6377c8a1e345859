#pragma once

#include "gifts/HLRedeemGroupItem.h"
#include "platform/ui/CollectionViewCell.h"

namespace platform {
class Label;
}

// One chip of the commit bar: a group's title and count in its colour, a divider after it.
class HLRedeemCommitViewCell : public platform::CollectionViewCell {
    Q_OBJECT
public:
    explicit HLRedeemCommitViewCell(const QString &reuseIdentifier = {});

    void configGroupItem(const HLRedeemGroupRef &group, quint64 listType, bool isLast);

    platform::Label *titleLabel = nullptr;
    platform::View *lineView = nullptr;
};
