/*
 * Builds a form row in the cell's content view with constraints: a 75-point title, a secure text
 * field stretching from 10 points after the title to 12 points from the right, and a half-point
 * hairline along the bottom from 12 points in. configTextInputCell sets the texts and whether the
 * line shows, so a reused cell takes a row's look only from that call.
 */
#include "account/OVTextInputCell.h"

#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

using platform::ConstraintMaker;

OVTextInputCell::OVTextInputCell(Style style, const QString &reuseIdentifier)
    : platform::TableViewCell(style, reuseIdentifier) {
    createUI();
}

void OVTextInputCell::createUI() {
    platform::View *content = contentView();

    titleLabel = new platform::Label(content);
    titleLabel->setTextColor(Qt::black);
    titleLabel->setFont(platform::Font::system(16));
    // The title and the field both sit 5 points inside the top and bottom of the content view.
    ConstraintMaker::make(titleLabel)
        .top(content->anchors().top, 5)
        .bottom(content->anchors().bottom, -5)
        .left(content->anchors().left, 12)
        .width(75);

    inputTextView = new platform::TextField(content);
    inputTextView->setFont(platform::Font::system(16));
    // Every row built from this cell masks its entry.
    inputTextView->setSecureTextEntry(true);
    inputTextView->setClearButtonMode(platform::ViewMode::WhileEditing);
    inputTextView->setDelegate(this);
    ConstraintMaker::make(inputTextView)
        .top(content->anchors().top, 5)
        .bottom(content->anchors().bottom, -5)
        .left(titleLabel->anchors().right, 10)
        .right(content->anchors().right, -12);

    lineView = new platform::View(content);
    lineView->setBackgroundColor(QColor(222, 223, 225));
    ConstraintMaker::make(lineView)
        .bottom(content->anchors().bottom)
        .right(content->anchors().right)
        .left(content->anchors().left, 12)
        .height(0.5);
}

void OVTextInputCell::configTextInputCell(const QString &title, const QString &placeholder, bool hideLine) {
    titleLabel->setText(title);
    inputTextView->setPlaceholder(placeholder);
    lineView->setHidden(hideLine);
}

QString OVTextInputCell::getInputText() const {
    return inputTextView->text();
}
