/*
 * Builds one form row: a rounded grey box inset 15 points from the content's sides, holding a text
 * field and a 38-point action button at its right end. configCustomerInputCell must run before the
 * row is used, since it stores the model and index path that every later callback reads. Typed
 * text is cut to the model's maxLimit, ending editing writes the text into the model and calls
 * didInputEndEditingBlock, and taps on the button call didClickActBtnBlock with the model's
 * methodS.
 */
#include "uikit/OVCustomerInputCell.h"

#include "platform/foundation/Scheduler.h"
#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/Font.h"
#include "uikit/HLTurningButton.h"
#include "uikit/UIView+XXKit.h"

#include <numbers>

using platform::ConstraintMaker;

namespace {

// Seconds taken by each turn of the button.
constexpr double kTurnDuration = 0.3;
const QString kComposingLanguage = QStringLiteral("zh-Hans");

// The first `limit` UTF-16 units, one fewer when the cut would split a surrogate pair.
QString cutTo(const QString &text, qsizetype limit) {
    // Example: "ab😀" is four units (a, b, high, low); a limit of 3 would end on the high
    // surrogate, so the limit drops to 2 and "ab" is kept.
    if (limit > 0 && limit < text.size() && text.at(limit - 1).isHighSurrogate()) --limit;
    return text.left(limit);
}

}  // namespace

OVCustomerInputCell::OVCustomerInputCell(Style style, const QString &reuseIdentifier)
    : platform::TableViewCell(style, reuseIdentifier) {
    createUI();
}

void OVCustomerInputCell::createUI() {
    bgView = new platform::View(QRectF(0, 0, 100, 42), contentView());
    addCornerWithCornerRadius(bgView, 6, QColor(222, 223, 225));
    ConstraintMaker::make(bgView)
        .left(contentView()->anchors().left, 15)
        .right(contentView()->anchors().right, -15)
        .height(42)
        .centerY(contentView()->anchors().centerY);

    actBtn = new HLTurningButton(platform::Button::Type::Custom, bgView);
    connect(actBtn, &platform::Button::touchUpInside, this, &OVCustomerInputCell::actBtnClick);
    ConstraintMaker::make(actBtn)
        .top(bgView->anchors().top, 4)
        .bottom(bgView->anchors().bottom, -4)
        .right(bgView->anchors().right, -12)
        .width(38);

    inputTextField = new platform::TextField(bgView);
    inputTextField->setFont(platform::Font::system(17));
    inputTextField->setClearButtonMode(platform::ViewMode::WhileEditing);
    inputTextField->setDelegate(this);
    connect(inputTextField, &platform::TextField::editingChanged, this,
            &OVCustomerInputCell::textFieldDidChange);
    ConstraintMaker::make(inputTextField)
        .top(bgView->anchors().top, 5)
        .bottom(bgView->anchors().bottom, -5)
        .left(bgView->anchors().left, 14)
        .right(actBtn->anchors().left, 5);
    // The button lies over the field's right end, so its taps reach the button.
    actBtn->raise();
}

void OVCustomerInputCell::configCustomerInputCell(const std::shared_ptr<OVCustomerInputModel> &model,
                                                  const platform::IndexPath &path) {
    inputModel = model;
    indexPath = path;
    // With a null model, the cell keeps the earlier placeholder, text and button state on screen.
    if (!model) return;
    inputTextField->setPlaceholder(model->placeholderS);
    inputTextField->setText(model->text);
    inputTextField->setKeyboardType(platform::KeyboardType(model->keyboardType));
    actBtn->setHidden(!model->isExistActBtn);
    if (model->isExistActBtn) {
        actBtn->setImage(platform::Image::named(model->actNormalImageS), platform::Button::Normal);
        actBtn->setImage(platform::Image::named(model->actHighImageS), platform::Button::Highlighted);
    }
}

void OVCustomerInputCell::animateActBtnWithNormal(bool normal) {
    actBtn->turnTo(normal ? 0 : std::numbers::pi, kTurnDuration);
}

void OVCustomerInputCell::actBtnClick() {
    triggerAction();
}

void OVCustomerInputCell::triggerAction() {
    // Rows with no block, no model or an empty methodS do nothing on a tap.
    if (!didClickActBtnBlock || !inputModel || inputModel->methodS.isEmpty()) return;
    didClickActBtnBlock(inputModel->methodS, indexPath);
}

bool OVCustomerInputCell::textFieldShouldBeginEditing(platform::TextField *) {
    // Rows without a button, and the ticket-number row, edit normally. Any other button row
    // refuses the keyboard and treats a tap in its field as a tap on its button.
    if (!inputModel || !inputModel->isExistActBtn || inputModel->placeholderS == kTicketNumberTitle)
        return true;
    // After the touch that asked has ended: a list that opens under a finger still pressed would take its
    // release.
    platform::dispatch::main(this, [this] { triggerAction(); });
    return false;
}

void OVCustomerInputCell::textFieldDidEndEditing(platform::TextField *) {
    const QString text = inputTextField->text();
    // The model is updated before the block runs. With no model, the block still gets a null model
    // and the text.
    if (inputModel) inputModel->text = text;
    if (didInputEndEditingBlock) didInputEndEditingBlock(inputModel, text);
}

void OVCustomerInputCell::textFieldDidChange() {
    // A maxLimit of 0 or below means no limit.
    if (!inputModel || inputModel->maxLimit <= 0) return;
    // A Chinese input method's composition is not text yet: the limit judges what it commits.
    if (inputTextField->textInputLanguage() == kComposingLanguage && inputTextField->hasMarkedText()) return;
    const QString text = inputTextField->text();
    // Example: with maxLimit 5, "abcdef" (6 units) is set back to "abcde".
    if (text.size() > inputModel->maxLimit) inputTextField->setText(cutTo(text, inputModel->maxLimit));
}
