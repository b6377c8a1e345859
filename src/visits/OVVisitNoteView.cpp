/*
 * Builds the note block: a fixed 100-point typing box and, 15 points below it, a bordered box
 * holding a multi-line label for the SMS text, stretched to this view's bottom. The reported
 * height is computed from the label's text at the given width, so setting the SMS text is what
 * grows or shrinks the block. The parent forms and the survey controller listen for
 * intrinsicContentSizeInvalidated to follow that change.
 */
#include "visits/OVVisitNoteView.h"

#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "uikit/PlaceholderTextView.h"
#include "uikit/UIColor+HLHexString.h"

#include <limits>

using namespace Qt::StringLiterals;

namespace {

constexpr double kSide = 15;
constexpr double kRemarkHeight = 100;
constexpr double kGap = 15;
constexpr double kInset = 15;

}  // namespace

OVVisitNoteView::OVVisitNoteView(QWidget *parent) : platform::View(parent) {
    setupViews();
}

PlaceholderTextView *OVVisitNoteView::makeRemarkView() {
    auto *remark = new PlaceholderTextView();
    remark->setBackgroundColor(Qt::white);
    remark->setBorderWidth(1);
    remark->setBorderColor(colorWithHexString(u"#F8F8F8"_s));
    remark->setCornerRadius(4);
    remark->setFont(platform::Font::system(15));
    remark->setPlaceholder(u"回访备注"_s);
    return remark;
}

void OVVisitNoteView::setupViews() {
    remarkView = makeRemarkView();
    addSubview(remarkView);
    platform::ConstraintMaker::make(remarkView)
        .top(anchors().top)
        .left(anchors().left, kSide)
        .right(anchors().right, -kSide)
        .height(kRemarkHeight);

    smsBox = new platform::View();
    smsBox->setBackgroundColor(Qt::white);
    smsBox->setBorderWidth(1);
    smsBox->setBorderColor(colorWithHexString(u"#F8F8F8"_s));
    smsBox->setCornerRadius(4);
    addSubview(smsBox);
    platform::ConstraintMaker::make(smsBox)
        .top(remarkView->anchors().bottom, kGap)
        .left(anchors().left, kSide)
        .right(anchors().right, -kSide)
        .bottom(anchors().bottom);

    smsLabel = new platform::Label();
    smsLabel->setFont(platform::Font::system(15));
    smsLabel->setTextColor(colorWithHexString(u"#333333"_s));
    smsLabel->setNumberOfLines(0);
    smsBox->addSubview(smsLabel);
    // The label fills the box with 15 points on every side, the same insets that sizeThatFits
    // subtracts.
    platform::ConstraintMaker::make(smsLabel).edges(smsBox->anchors(), {kInset, kInset, kInset, kInset});
}

QString OVVisitNoteView::remark() const {
    const QString text = remarkView->text();
    // A null text from the text view is turned into an empty string.
    return text.isNull() ? u""_s : text;
}

void OVVisitNoteView::setExtendInfo(const QString &text) {
    smsLabel->setText(text);
    // Invalidates and then lays out at once, so the new size is in place when this returns.
    invalidateIntrinsicContentSize();
    setNeedsLayout();
    layoutIfNeeded();
}

void OVVisitNoteView::resetDataDisplay() {
    setExtendInfo(QString());
    remarkView->setText(QString());
    // The placeholder comes back once nobody is typing into the view.
    if (!remarkView->isEditing()) remarkView->setPlaceholder(remarkView->placeholder());
}

QSizeF OVVisitNoteView::intrinsicContentSize() const {
    return {-1, sizeThatFits(QSizeF(frame().width(), std::numeric_limits<double>::max())).height()};
}

QSizeF OVVisitNoteView::sizeThatFits(const QSizeF &size) const {
    // The label's width is the outer width less both side margins and both insets: at 375 points
    // that is 375 − 30 − 30 = 315, clamped at zero for very narrow widths.
    const double textWidth = std::max(0.0, size.width() - 2 * kSide - 2 * kInset);
    const double smsHeight =
        smsLabel->sizeThatFits(QSizeF(textWidth, std::numeric_limits<double>::max())).height();
    // 100 + 15 + 30 + the label's height, so even an empty SMS text leaves 145 points plus
    // whatever the label measures.
    return {size.width(), kRemarkHeight + kGap + 2 * kInset + smsHeight};
}
