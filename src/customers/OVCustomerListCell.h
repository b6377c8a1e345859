#pragma once

#include "customers/OVCustomerModel.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

#include <functional>

// One homeowner of my homeowners: name and "操作" on a bordered bar, then ticket number with its
// ticket-type picture, masked phone and homeowner number, who is in charge, sign-up time and the
// companion app's last start. "操作" hands the row's own record to the screen.
class OVCustomerListCell : public platform::TableViewCell {
    Q_OBJECT
public:
    static inline const QString kReuseIdentifier = QStringLiteral("OVCustomerListCell");

    explicit OVCustomerListCell(Style style = Style::Value1,
                                const QString &reuseIdentifier = kReuseIdentifier);

    platform::View *operateBgView = nullptr;
    platform::Label *nameLabel = nullptr;
    platform::Button *operateBtn = nullptr;
    platform::Label *ticket_noLabel = nullptr;
    platform::ImageView *ticketTypeImageView = nullptr;
    platform::Label *phoneLabel = nullptr;
    platform::Label *numberLabel = nullptr;
    platform::Label *ownerLabel = nullptr;
    platform::Label *timeLabel = nullptr;
    platform::ImageView *tipView = nullptr;
    platform::Label *tipLabel = nullptr;
    OVCustomerModel customerUser;
    std::function<void(const OVCustomerModel &customer)> didClickOperateBtnBlock;

    void configCustomerListCellWithModel(const OVCustomerModel &model);
    void didClickOperateBtn();

private:
    void createUI();
    void placeLines(double ticketWidth);

    platform::Label *launchTitle_ = nullptr;
};
