/*
 * The form's remark row, built from a title label and a placeholder text view. Typing, or
 * configList setting the text, runs textDidChange. That method resizes the text view within the
 * row, writes the text back into the row item and reports it through didInputCellTextChangedBlock.
 * A typed return runs didInputCellTextReturnBlock without blocking the newline.
 */
#include "welfare/HLWelfareConfirmRemarkCell.h"

#include "platform/device/DeviceInfo.h"
#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"
#include "uikit/HLCalculateHelper.h"
#include "uikit/HLPlaceholderTextView.h"
#include "uikit/UIColor+Theme.h"
#include "uikit/UIView+HLProgressHUD.h"

#include <QTextDocument>
#include <QTextEdit>
#include <cmath>

using namespace Qt::StringLiterals;
using platform::ConstraintMaker;

HLWelfareConfirmRemarkCell::HLWelfareConfirmRemarkCell(Style style, const QString &reuseIdentifier)
    : platform::TableViewCell(style, reuseIdentifier) {
    setSelectionStyle(SelectionStyle::None);
    commonInit();
}

void HLWelfareConfirmRemarkCell::commonInit() {
    View *content = contentView();
    titleLabel = new platform::Label(content);
    titleLabel->setFont(platform::Font::system(16));
    titleLabel->setTextColor(textBlackColor());
    ConstraintMaker::make(titleLabel)
        .top(content->anchors().top, 20)
        .left(content->anchors().left, 15)
        .height(18);

    textView = new HLPlaceholderTextView(content);
    textView->setPlaceholder(u"输入内容"_s);
    textView->setFont(platform::Font::system(16));
    textView->setTextColor(Qt::black);
    // The colour is set again through the platform::TextView base, and configList repeats this
    // base call.
    textView->platform::TextView::setTextColor(Qt::black);
    // At the limit, maxLengthHandler shows a one-second error on the key window, if there is one.
    textView->maxLength = kMaxLength;
    textView->setDelegate(this);
    textView->textChangeHandler = [this](HLPlaceholderTextView *) { textDidChange(); };
    textView->maxLengthHandler = [](HLPlaceholderTextView *) {
        if (platform::Window *window = platform::Window::keyWindow())
            hl_showError(window, u"已达到最大输入长度"_s, 1.0);
    };
    // Starts at the smallest height, and textDidChange places it again as the text changes.
    placeTextView(kMinTextHeight);
}

void HLWelfareConfirmRemarkCell::placeTextView(double height) {
    View *content = contentView();
    // The text view is pinned to both the top and the bottom of the content view, so the height
    // given here also sets the row's height.
    ConstraintMaker::remake(textView)
        .top(content->anchors().top, 11)
        .left(content->anchors().left, 100)
        .right(content->anchors().right, -25)
        .bottom(content->anchors().bottom, -11)
        .height(height);
}

void HLWelfareConfirmRemarkCell::configList(const Row &item) {
    cellItem = item;
    if (!item) return;
    textView->setEditable(true);
    textView->platform::TextView::setTextColor(Qt::black);
    // The title and placeholder are set only for remark rows; other kinds keep the ones from
    // commonInit.
    if (item->kind() == HLWelfareCheckConfirmCellItem::Kind::Remark) {
        titleLabel->setText(u"备注"_s);
        textView->setPlaceholder(u"输入备注"_s);
    }
    textView->setText(item->content);
}

void HLWelfareConfirmRemarkCell::textDidChange() {
    const QString text = textView->text();
    const double width = platform::DeviceInfo::screenSize().width() - 115;
    const double measured = HLCalculateHelper::calculateTextSize(text, QSizeF(width, 400), 16).height();
    // The text is measured at most 400 high, and the one-point slack makes text measuring just
    // under 200 count as scrolling. For example, 199.5 + 1 > 200 scrolls.
    scrollsText = measured + 1 > kMaxTextHeight;
    // The editor's own margins above and below the text.
    const double margins = 2 * textView->editor()->document()->documentMargin();
    // Example: text measuring 50.3 with a document margin of 4 gives max(36, 51 + 8) = 59. A
    // single short line still gets 36.
    placeTextView(scrollsText ? kMaxTextHeight : std::max(kMinTextHeight, std::ceil(measured) + margins));
    contentView()->setNeedsLayout();
    // The weak row may already be gone; then only the layout changes and nothing is reported.
    const Row item = cellItem.lock();
    if (!item) return;
    // Shown once, the remark is sent even when empty.
    item->content = text.isNull() ? u""_s : text;
    const auto block = didInputCellTextChangedBlock;
    if (block) block(item, item->content);
}

bool HLWelfareConfirmRemarkCell::textViewShouldChangeText(platform::TextView *, platform::TextRange,
                                                          const QString &text) {
    // The return handler runs before the text changes, and returning true still lets the newline
    // be inserted.
    if (text == u"\n"_s && didInputCellTextReturnBlock) didInputCellTextReturnBlock();
    return true;
}

void HLWelfareConfirmRemarkCell::becomeResponder() {
    textView->becomeFirstResponder();
}

QString HLWelfareConfirmRemarkCell::inputText() const {
    return textView->text();
}
