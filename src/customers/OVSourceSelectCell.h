#pragma once

#include "customers/OVCustomerInputModel.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"

#include <functional>
#include <memory>

class HLTurningButton;
namespace platform {
class Button;
class Label;
}  // namespace platform

// A customer-source row: the channel type and the channel entry side by side, each a one-line text with a
// down arrow. Taps on the selectors go to the form; the entry can be typed only while the chosen type
// is none (an id below 1), and then its selector reports nothing.
class OVSourceSelectCell : public platform::TableViewCell, public platform::TextFieldDelegate {
    Q_OBJECT
public:
    static inline const QString kReuseIdentifier = QStringLiteral("OVSourceSelectCell");

    explicit OVSourceSelectCell(Style style = Style::Default,
                                const QString &reuseIdentifier = kReuseIdentifier);

    std::shared_ptr<OVCustomerInputModel> inputModel;
    platform::IndexPath indexPath;
    platform::Label *titleLabel = nullptr;
    platform::Button *typeBtn = nullptr;
    platform::TextField *typeTextView = nullptr;
    HLTurningButton *typeActView = nullptr;
    platform::Button *dataBtn = nullptr;
    platform::TextField *dataTextView = nullptr;
    HLTurningButton *dataActView = nullptr;
    std::function<void(const platform::IndexPath &indexPath)> didClickSourceTypeBtnBlock;
    std::function<void(const platform::IndexPath &indexPath)> didClickSourceDataBtnBlock;

    void configSourceSelectCell(const std::shared_ptr<OVCustomerInputModel> &model,
                                const platform::IndexPath &indexPath);
    // false turns the arrow half a turn (pointing up), true back; isLeft picks the type's arrow.
    void animateActBtnWithNormal(bool normal, bool isLeft);

    bool textFieldShouldChangeCharacters(platform::TextField *field, platform::TextRange range,
                                         const QString &replacement) override;
    void textFieldDidEndEditing(platform::TextField *field) override;

private:
    void createUI();
    platform::Button *makeSelector(platform::TextField *&field, HLTurningButton *&arrow);
    void didClickTypeBtn();
    void didClickDataBtn();
};
