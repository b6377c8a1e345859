/*
 * Checks that a view whose text is already shown measures it again when given another font. Each
 * case makes the view twice, in sibling parents: one gets its text first and the font after a
 * flush; its twin gets the font before its text. After another flush the measured frame must
 * differ from before and equal the twin's. Function pointers select how the view is made, how its
 * font is set and which view's frame is the measured room: the title label for a button in a fixed
 * frame, the view itself when it takes its natural size.
 */
#include "WindowFixture.h"

#include "platform/ui/Button.h"
#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

#include <gtest/gtest.h>

namespace {

using platform::Button;
using platform::ConstraintMaker;
using platform::Font;
using platform::Label;

// A view shown with its text and then given another font, beside a twin given that font before its text.
// Once laid out again, the text of both takes the same room: the whole text at the new size.
struct FontAfterTextCase {
    // Names the case in failure messages and in PrintTo.
    const char *what;
    // Point size given to Font::system for the new font.
    int fontSize;
    // Makes the view in `parent` with its text, in `font` when one is given.
    platform::View *(*make)(platform::View *parent, const QFont *font);
    void (*setFont)(platform::View *made, const QFont &font);
    // The view whose frame is the text's room.
    platform::View *(*room)(platform::View *made);
};

// When a font is given it is set before the title, so the title's first measurement uses that
// font.
Button *titled(platform::View *parent, const QFont *font) {
    auto *button = new Button(Button::Type::System, parent);
    if (font) button->titleLabel()->setFont(*font);
    button->setTitle(QStringLiteral("新增小区"));
    return button;
}

// The button's frame is fixed, so only its title label can change size.
platform::View *framedButton(platform::View *parent, const QFont *font) {
    Button *button = titled(parent, font);
    button->setFrame(QRectF(15, 0, 345, 44));
    return button;
}

// Only the left and top are pinned, so the button's size comes from its title.
platform::View *naturalButton(platform::View *parent, const QFont *font) {
    Button *button = titled(parent, font);
    ConstraintMaker::make(button).left(parent->anchors().left, 15).top(parent->anchors().top);
    return button;
}

// Pinned only by left and top, so the label's size comes from its text and font.
platform::View *naturalLabel(platform::View *parent, const QFont *font) {
    auto *label = new Label(parent);
    if (font) label->setFont(*font);
    label->setText(QStringLiteral("暂时没有搜索到结果"));
    ConstraintMaker::make(label).left(parent->anchors().left, 15).top(parent->anchors().top);
    return label;
}

// Each cast holds only for a view made by the matching `make` of its case.
void titleFont(platform::View *button, const QFont &font) {
    static_cast<Button *>(button)->titleLabel()->setFont(font);
}

void labelFont(platform::View *label, const QFont &font) {
    static_cast<Label *>(label)->setFont(font);
}

platform::View *titleOf(platform::View *button) {
    return static_cast<Button *>(button)->titleLabel();
}

platform::View *itself(platform::View *view) {
    return view;
}

class FontAfterText : public orvotest::WindowFixture,
                      public ::testing::WithParamInterface<FontAfterTextCase> {};

TEST_P(FontAfterText, TheTextIsMeasuredAgainAtItsNewSize) {
    const FontAfterTextCase &c = GetParam();
    const QFont font = Font::system(c.fontSize);
    // Both parents are the same size, so equal frames mean the same room for the text.
    auto *page = new platform::View(window.get());
    page->setFrame(QRectF(0, 100, 375, 200));
    auto *shownFirst = new platform::View(page);
    shownFirst->setFrame(QRectF(0, 0, 375, 60));
    auto *twin = new platform::View(page);
    twin->setFrame(QRectF(0, 100, 375, 60));
    platform::View *changed = c.make(shownFirst, nullptr);
    platform::View *fontFirst = c.make(twin, &font);
    // Lays out both views before the first frame is read.
    ui.flush();
    const QRectF before = c.room(changed)->frame();

    c.setFont(changed, font);
    ui.flush();
    // The frame must move from before, so a font change that is never measured fails here.
    EXPECT_NE(c.room(changed)->frame(), before) << c.what;
    EXPECT_EQ(c.room(changed)->frame(), c.room(fontFirst)->frame()) << c.what;
}

// Lets gtest print a case by its description instead of its bytes.
void PrintTo(const FontAfterTextCase &c, std::ostream *os) {
    *os << c.what;
}

// No name generator is given, so the instances are numbered.
INSTANTIATE_TEST_SUITE_P(
    Cases, FontAfterText,
    ::testing::Values(
        FontAfterTextCase{"a framed button's title grows", 17, framedButton, titleFont, titleOf},
        FontAfterTextCase{"a framed button's title shrinks", 12, framedButton, titleFont, titleOf},
        FontAfterTextCase{"a button of its natural size grows with its title", 17, naturalButton, titleFont,
                          itself},
        FontAfterTextCase{"a label of its natural size grows with its font", 22, naturalLabel, labelFont,
                          itself}));

}  // namespace
