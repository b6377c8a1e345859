/*
 * Builds a table row with a grey title and two equal-width selectors, each a button holding a
 * disabled text field and a turning arrow, with this cell as delegate of both fields.
 * configSourceSelectCell keeps the shared input model and index path and shows the model's channel
 * type and channel entry names. It lets the entry field take typing only when the type's id is
 * below 1. Taps on the selectors go to the owner's blocks with the row's index path. Typed entry
 * text is held to digits and written back into the shared model when editing ends.
 */
#include "customers/OVSourceSelectCell.h"

#include "platform/device/DeviceInfo.h"
#include "platform/foundation/Json.h"
#include "platform/ui/Button.h"
#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "uikit/HLTurningButton.h"
#include "uikit/UIView+XXKit.h"

#include <algorithm>
#include <numbers>

using platform::ConstraintMaker;
using namespace Qt::StringLiterals;

namespace {

// Passed as the duration of every arrow turn in animateActBtnWithNormal.
constexpr double kTurnDuration = 0.3;
constexpr double kSelectorHeight = 42;
// The check is on the text before the change: with 10 characters present a further insert still
// passes, with 11 it is refused.
constexpr qsizetype kMaxDigitsBefore = 10;

// Only the ASCII digits 0 to 9 count; an empty text passes because all_of over no characters is
// true.
bool digitsOnly(const QString &text) {
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

}  // namespace

OVSourceSelectCell::OVSourceSelectCell(Style style, const QString &reuseIdentifier)
    : platform::TableViewCell(style, reuseIdentifier) {
    setSelectionStyle(SelectionStyle::None);
    createUI();
}

void OVSourceSelectCell::createUI() {
    platform::View *content = contentView();
    titleLabel = new platform::Label(u"来源"_s, content);
    titleLabel->setTextColor(QColor(128, 128, 128));
    titleLabel->setFont(platform::Font::system(17));
    ConstraintMaker::make(titleLabel)
        .left(content->anchors().left, 15)
        .width(40)
        .height(kSelectorHeight)
        .centerY(content->anchors().centerY);

    // The screen width left after the title, its gaps and the right edge is halved between the two
    // selectors; a 375-point screen gives (375 - 95) / 2 = 140 each.
    const double selectorWidth = (platform::DeviceInfo::screenSize().width() - 95) / 2;
    typeBtn = makeSelector(typeTextView, typeActView);
    ConstraintMaker::make(typeBtn)
        .left(titleLabel->anchors().right, 8)
        .width(selectorWidth)
        .height(kSelectorHeight)
        .centerY(content->anchors().centerY);
    connect(typeBtn, &platform::Button::touchUpInside, this, &OVSourceSelectCell::didClickTypeBtn);

    dataBtn = makeSelector(dataTextView, dataActView);
    ConstraintMaker::make(dataBtn)
        .left(typeBtn->anchors().right, 15)
        .width(selectorWidth)
        .height(kSelectorHeight)
        .centerY(content->anchors().centerY);
    connect(dataBtn, &platform::Button::touchUpInside, this, &OVSourceSelectCell::didClickDataBtn);
}

// Returns the new selector and sets the caller's field and arrow members through the references,
// so the type and entry parts share one builder.
platform::Button *OVSourceSelectCell::makeSelector(platform::TextField *&field, HLTurningButton *&arrow) {
    auto *selector = new platform::Button(platform::Button::Type::Custom, contentView());
    selector->setBackgroundColor(Qt::white);
    addCornerWithCornerRadius(selector, 6, QColor(222, 223, 225));

    // The arrow only shows the state: taps on it are the selector's.
    arrow = new HLTurningButton(platform::Button::Type::Custom, selector);
    arrow->setImage(platform::Image::named(u"OV_MyCustomer_Arrow_Normal"_s));
    arrow->setUserInteractionEnabled(false);
    ConstraintMaker::make(arrow)
        .right(selector->anchors().right, -5)
        .width(14)
        .height(7)
        .centerY(selector->anchors().centerY);

    field = new platform::TextField(selector);
    field->setFont(platform::Font::system(17));
    field->setClearButtonMode(platform::ViewMode::WhileEditing);
    field->setPlaceholder(u"无"_s);
    field->setDelegate(this);
    // A disabled field passes its taps on to the selector.
    field->setEnabled(false);
    ConstraintMaker::make(field)
        .top(selector->anchors().top, 5)
        .left(selector->anchors().left, 5)
        .bottom(selector->anchors().bottom, -5)
        .right(arrow->anchors().left, -2);
    return selector;
}

void OVSourceSelectCell::configSourceSelectCell(const std::shared_ptr<OVCustomerInputModel> &model,
                                                const platform::IndexPath &path) {
    inputModel = model;
    indexPath = path;
    // A null model gives no type and no entry, so both fields show their "无" placeholder.
    const std::optional<OVChannelTypeModel> type = model ? model->channelTypeItem : std::nullopt;
    const std::optional<OVChannelDataModel> channel = model ? model->channelDataItem : std::nullopt;
    typeTextView->setText(type ? type->name : QString());
    dataTextView->setText(channel ? channel->name : QString());
    // Type id "0" makes the entry typeable, so its selector stops reporting; id "2" keeps the
    // field disabled, so taps fall through to the selector.
    dataTextView->setEnabled(platform::integerValue(type ? type->mId : QString()) < 1);
}

// Picks the type's arrow or the entry's arrow, and turns it to 0 for normal or to pi (half a turn)
// otherwise.
void OVSourceSelectCell::animateActBtnWithNormal(bool normal, bool isLeft) {
    (isLeft ? typeActView : dataActView)->turnTo(normal ? 0 : std::numbers::pi, kTurnDuration);
}

void OVSourceSelectCell::didClickTypeBtn() {
    if (didClickSourceTypeBtnBlock) didClickSourceTypeBtnBlock(indexPath);
}

void OVSourceSelectCell::didClickDataBtn() {
    // An enabled entry field means the entry is typed by hand, so a tap on its selector is not
    // passed on.
    if (dataTextView->isEnabled()) return;
    if (didClickSourceDataBtnBlock) didClickSourceDataBtnBlock(indexPath);
}

bool OVSourceSelectCell::textFieldShouldChangeCharacters(platform::TextField *field, platform::TextRange,
                                                         const QString &replacement) {
    // A deletion always passes, so a full field can still be shortened.
    if (replacement.isEmpty()) return true;
    // An insert must be all digits and the field must hold at most kMaxDigitsBefore characters
    // before it.
    return digitsOnly(replacement) && field->text().size() <= kMaxDigitsBefore;
}

void OVSourceSelectCell::textFieldDidEndEditing(platform::TextField *field) {
    // The text goes into the model shared with the form; with no model configured, the edit is
    // dropped.
    if (inputModel) inputModel->text = field->text();
}
