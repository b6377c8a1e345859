#pragma once

#include "home/OVMainBottomMenuModel.h"
#include "platform/ui/View.h"

#include <QList>
#include <functional>
#include <memory>

namespace platform {
class Button;
}

// The feature grid at the bottom of the home screen: one icon button per item, four to a row. It
// reports a tap by the item's type and knows nothing of what a feature does. Its height follows its
// rows: 20 above and below, 85 a row, 20 between rows.
class OVMainBottomMenuView : public platform::View {
    Q_OBJECT
public:
    static constexpr double buttonWidth = 75, buttonHeight = 85, rowSpacing = 20;

    OVMainBottomMenuView(const QRectF &frame, const QList<std::shared_ptr<OVMainBottomMenuModel>> &menuItems,
                         QWidget *parent = nullptr);

    void createUI(const QList<std::shared_ptr<OVMainBottomMenuModel>> &menuItems);
    void didClickMenu(platform::Button *button);

    QSizeF intrinsicContentSize() const override;

    std::function<void(OVMainBottomMenuModel::Type type)> didClickMenuViewBlock;

private:
    int rows_ = 0;
};
