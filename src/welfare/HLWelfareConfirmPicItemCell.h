#pragma once

#include "platform/ui/CollectionViewCell.h"
#include "welfare/HLWelfareCheckConfirmPicItem.h"

#include <functional>
#include <memory>

namespace platform {
class ActivityIndicator;
class Button;
class ImageView;
class Label;
}  // namespace platform

// One tile of a picture row: the "add" tile, or a picture shown from its stored address once it has
// one (with a spinner, and "点击重新加载" to retry a failed load) and from its local file before.
class HLWelfareConfirmPicItemCell : public platform::CollectionViewCell {
    Q_OBJECT
public:
    using Pic = std::shared_ptr<HLWelfareCheckConfirmPicItem>;
    static inline const QString kReuseIdentifier = QStringLiteral("HLWelfareConfirmPicItemCell");

    explicit HLWelfareConfirmPicItemCell(const QString &reuseIdentifier = kReuseIdentifier);

    void configImageItem(const Pic &item, bool hideDelete);
    void clickDeleteBtn();
    void tapReqLabel();
    void prepareForReuse() override;

    platform::ImageView *imageView();

    platform::Button *deleteBtn = nullptr;
    platform::ActivityIndicator *indicatorView = nullptr;
    platform::Label *reqLabel = nullptr;
    Pic item;
    std::function<void(const Pic &)> clickDeleteBlock;

private:
    void commonInit();
    void showSpinner(bool turning);
    void loadAddress(bool firstLoad);

    platform::ImageView *imageView_ = nullptr;
};
