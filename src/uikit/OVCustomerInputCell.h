#pragma once

#include "customers/OVCustomerInputModel.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"

#include <functional>
#include <memory>

class HLTurningButton;

// One form row: a rounded box holding a one-line field and, at its right end, the row's action button.
// The field's text is written back into the row's model; a tap on the button (or into the field of a
// row that shows a chosen option) hands the row's action name to the screen.
class OVCustomerInputCell : public platform::TableViewCell, public platform::TextFieldDelegate {
    Q_OBJECT
public:
    static inline const QString kReuseIdentifier = QStringLiteral("OVCustomerInputCell");
    // The row whose field stays typeable beside its (scan) button.
    static inline const QString kTicketNumberTitle = QStringLiteral("输入票号");

    explicit OVCustomerInputCell(Style style = Style::Default,
                                 const QString &reuseIdentifier = kReuseIdentifier);

    std::function<void(const QString &methodS, const platform::IndexPath &indexPath)> didClickActBtnBlock;
    std::function<void(const std::shared_ptr<OVCustomerInputModel> &model, const QString &text)>
        didInputEndEditingBlock;

    platform::View *bgView = nullptr;
    platform::TextField *inputTextField = nullptr;
    HLTurningButton *actBtn = nullptr;
    std::shared_ptr<OVCustomerInputModel> inputModel;
    platform::IndexPath indexPath;

    void configCustomerInputCell(const std::shared_ptr<OVCustomerInputModel> &model,
                                 const platform::IndexPath &indexPath);
    // false turns the button half a turn (its list is open), true back to rest.
    void animateActBtnWithNormal(bool normal);
    void actBtnClick();

    bool textFieldShouldBeginEditing(platform::TextField *) override;
    void textFieldDidEndEditing(platform::TextField *) override;
    void textFieldDidChange();

private:
    void createUI();
    void triggerAction();
};
