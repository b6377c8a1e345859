/*
 * Builds a white view holding one rounded search field with a 15-point blank left view as padding.
 * The view is both the field's delegate and the listener of its editingChanged signal, and turns
 * each event into a call of the matching block, if that block is set. Return first dismisses the
 * keyboard, then reports the text as a search.
 */
#include "customers/OVTopSearchView.h"

#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/Font.h"

using platform::ConstraintMaker;

OVTopSearchView::OVTopSearchView(const QString &placeholder, QWidget *parent) : platform::View(parent) {
    setBackgroundColor(Qt::white);
    auto *bar = new platform::TextField(this);
    bar->setBackgroundColor(Qt::white);
    bar->setFont(platform::Font::system(15));
    bar->setPlaceholder(placeholder);
    bar->setBorderWidth(1);
    bar->setBorderColor(QColor(222, 223, 225));
    bar->setCornerRadius(20);
    bar->setClipsToBounds(true);
    // The blank left view keeps the typed text 15 points in from the rounded border.
    bar->setLeftView(new platform::View(QRectF(0, 0, 15, 40)));
    bar->setDelegate(this);
    ConstraintMaker::make(bar)
        .left(anchors().left, 15)
        .right(anchors().right, -15)
        .centerY(anchors().centerY)
        .height(40);
    connect(bar, &platform::TextField::editingChanged, this, &OVTopSearchView::textDidChange);
    searchBar = bar;
}

OVTopSearchView::~OVTopSearchView() {
    // The field outlives this part of the object while the base class tears down its children.
    if (searchBar) {
        searchBar->setDelegate(nullptr);
        searchBar->disconnect(this);
    }
}

void OVTopSearchView::textDidChange() {
    // While an input method is still composing, the field's text is unfinished, so the change is
    // reported only after it is committed.
    if (searchBar->hasMarkedText()) return;
    if (searchBarTextDidChangedBlcok) searchBarTextDidChangedBlcok(searchBar->text());
}

bool OVTopSearchView::textFieldShouldBeginEditing(platform::TextField *field) {
    if (searchBarBeginEditingBlock) searchBarBeginEditingBlock(field->text());
    return true;
}

void OVTopSearchView::textFieldDidEndEditing(platform::TextField *) {
    if (searchBarEndEditingBlock) searchBarEndEditingBlock();
}

bool OVTopSearchView::textFieldShouldReturn(platform::TextField *field) {
    // The keyboard is dismissed before the search block runs, so the block sees an ended edit.
    field->resignFirstResponder();
    if (searchBarSearchClickBlock) searchBarSearchClickBlock(field->text());
    return true;
}
