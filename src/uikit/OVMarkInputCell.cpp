#include "uikit/OVMarkInputCell.h"

#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/Font.h"
#include "uikit/PlaceholderTextView.h"
#include "uikit/UIView+XXKit.h"

using platform::ConstraintMaker;

namespace {

// The first `limit` UTF-16 units, one fewer when the cut would split a surrogate pair.
QString cutTo(const QString &text, qsizetype limit) {
    if (limit > 0 && limit < text.size() && text.at(limit - 1).isHighSurrogate()) --limit;
    return text.left(limit);
}

}  // namespace

OVMarkInputCell::OVMarkInputCell(Style style, const QString &reuseIdentifier)
    : platform::TableViewCell(style, reuseIdentifier) {
    createUI();
}

void OVMarkInputCell::createUI() {
    auto *box = new platform::View(QRectF(0, 0, 100, 42), contentView());
    addCornerWithCornerRadius(box, 6, QColor(222, 223, 225));
    ConstraintMaker::make(box).edges(contentView()->anchors(), QMarginsF(15, 9, 15, 9));
    textView = new PlaceholderTextView(QRectF(0, 0, 100, 42), box);
    textView->setFont(platform::Font::system(17));
    textView->setDelegate(this);
    ConstraintMaker::make(textView).edges(box->anchors(), QMarginsF(8, 5, 8, 5));
}

void OVMarkInputCell::configMarkInputCell(const std::shared_ptr<OVCustomerInputModel> &model,
                                          const platform::IndexPath &) {
    // Everything shown comes from this row's model, so a reused cell never carries another row's
    // text into this one; the row being edited keeps what is being typed.
    const bool typing = model && model == inputModel && textView->isEditing();
    inputModel = model;
    if (!model) return;
    if (!typing) textView->setText(model->text);
    textView->setPlaceholder(model->placeholderS);
    textView->setKeyboardType(platform::KeyboardType(model->keyboardType));
}

void OVMarkInputCell::textViewDidBeginEditing(platform::TextView *) {
    if (didInputBeginEditingBlock) didInputBeginEditingBlock(this);
}

void OVMarkInputCell::textViewDidEndEditing(platform::TextView *) {
    if (inputModel) inputModel->text = textView->text();
    if (didInputEndEditingBlock) didInputEndEditingBlock(this);
}

bool OVMarkInputCell::textViewShouldChangeText(platform::TextView *, platform::TextRange,
                                               const QString &text) {
    // Composing text is not text yet: the limit judges what is committed.
    if (!inputModel || inputModel->maxLimit == 0 || textView->hasMarkedText()) return true;
    // The change is taken as appended at the end, wherever the caret stood.
    const QString candidate = textView->text() + text;
    if (quint64(candidate.size()) <= quint64(inputModel->maxLimit)) return true;
    textView->platform::TextView::setText(cutTo(candidate, inputModel->maxLimit));
    return false;
}
