/*
 * Builds a dimmed full-screen overlay with a 256×370 content view holding a white card, a header
 * image, a done button and a cancel button below the card. The card also gets either a title label
 * with a read-only text view or a gift table, chosen once by the constructor's content type.
 * Title, content and gift names can be set after construction: each setter stores the value and
 * updates its widget when that widget exists. showAlertView registers the view as a card over the
 * top screen and fades it in. Either button runs its optional callback, then hideAlertView fades
 * the view out and deletes it.
 */
#include "tickets/OVCheckTicketAlertView.h"

#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Overlay.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Window.h"
#include "tickets/OVCTAlertGiftCell.h"
#include "tickets/TicketResources.h"
#include "uikit/UIColor+HLHexString.h"

using namespace Qt::StringLiterals;

namespace {

constexpr double kFadeDuration = 0.3;
// Size of the content view: the 310-high card plus the 40-point cancel button placed at y 325.
constexpr QSizeF kContentSize(256, 370);

}  // namespace

// The content type is fixed here; a value other than GiftList or TitleAndText gets an empty image
// name and no body widgets.
OVCheckTicketAlertView::OVCheckTicketAlertView(const QRectF &frame, quint64 type, QWidget *parent)
    : platform::View(frame, parent), checkTicketAlertContentType(type) {
    // Called before createBaseView, which looks its images up by name.
    loadTicketResources();
    createBaseView();
}

void OVCheckTicketAlertView::createBaseView() {
    setTag(kTag);
    setBackgroundColor(QColor(0, 0, 0, 153));

    // The content is centred 20 points above the overlay's centre: on a 375×667 screen the centre
    // is (187.5, 333.5), moved to (187.5, 313.5), so the content's top-left lands at (59.5,
    // 128.5).
    const QPointF centre = bounds().center() - QPointF(0, 20);
    mContentView = new platform::View(
        QRectF(centre - QPointF(kContentSize.width() / 2, kContentSize.height() / 2), kContentSize), this);
    mContentView->setBackgroundColor(Qt::transparent);

    auto *card = new platform::View(QRectF(0, 0, 256, 310), mContentView);
    card->setBackgroundColor(Qt::white);

    cancelBtn = new platform::Button(platform::Button::Type::System, mContentView);
    cancelBtn->setFrame(QRectF(108, 325, 40, 40));
    cancelBtn->setImage(platform::Image::named(u"OV_CT_AlertView_Cancel"_s));
    connect(cancelBtn, &platform::Button::touchUpInside, this, &OVCheckTicketAlertView::didClickCancelBtn);

    const QString head = checkTicketAlertContentType == GiftList       ? u"OV_CT_AlertView_TicketHead"_s
                         : checkTicketAlertContentType == TitleAndText ? u"OV_CT_AlertView_ErrorHelp"_s
                                                                       : QString();
    mTopImageView = new platform::ImageView(platform::Image::named(head), mContentView);
    mTopImageView->setFrame(QRectF(0, 0, 256, 103));

    doneBtn = new platform::Button(platform::Button::Type::System, mContentView);
    doneBtn->setFrame(QRectF(10, 252, 236, 44));
    doneBtn->setTitle(u"确定"_s);
    doneBtn->setTitleColor(Qt::white);
    doneBtn->setBackgroundColor(colorWithHexString(u"F36765"_s));
    doneBtn->setCornerRadius(5);
    connect(doneBtn, &platform::Button::touchUpInside, this, &OVCheckTicketAlertView::didClickDoneBtn);

    // Body widgets take the title and content stored so far; later setter calls reach them through
    // the null checks in setTitleS and setContentS.
    if (checkTicketAlertContentType == TitleAndText)
        createTitleAndText();
    else if (checkTicketAlertContentType == GiftList)
        createGiftTable();
}

void OVCheckTicketAlertView::createTitleAndText() {
    mTitleLabel = new platform::Label(titleS_, mContentView);
    mTitleLabel->setFrame(QRectF(10, 123, 236, 25));
    mTitleLabel->setTextColor(colorWithHexString(u"F35E5B"_s));
    mTitleLabel->setFont(platform::Font::system(18));
    mTitleLabel->setTextAlignment(Qt::AlignCenter);

    mTextContentView = new platform::TextView(mContentView);
    mTextContentView->setFrame(QRectF(10, 158, 236, 90));
    mTextContentView->setTextColor(Qt::black);
    mTextContentView->setFont(platform::Font::system(16));
    mTextContentView->setEditable(false);
    mTextContentView->setText(contentS_);
}

void OVCheckTicketAlertView::createGiftTable() {
    mTableView =
        new platform::TableView(QRectF(0, 123, 236, 115), platform::TableView::Style::Plain, mContentView);
    mTableView->setBackgroundColor(Qt::white);
    mTableView->setSeparatorStyle(platform::TableView::SeparatorStyle::None);
    mTableView->setRowHeight(30);
    mTableView->registerClass<OVCTAlertGiftCell>(OVCTAlertGiftCell::kReuseIdentifier);
    // Rows are counted from dataSource, so names changed without reloadData are not drawn until
    // the next reload.
    mTableView->dataSource.numberOfRows = [this](platform::TableView *, int) {
        return int(dataSource.size());
    };
    mTableView->dataSource.cellForRow = [this](platform::TableView *table, platform::IndexPath path) {
        auto *cell = static_cast<OVCTAlertGiftCell *>(
            table->dequeueReusableCell(OVCTAlertGiftCell::kReuseIdentifier, path));
        // The index is checked against the current list before configuring, so a stale row count
        // cannot read past the end.
        if (path.row < dataSource.size()) cell->configAlertGiftCell(dataSource.at(path.row));
        return cell;
    };
}

void OVCheckTicketAlertView::setTitleS(const QString &title) {
    titleS_ = title;
    if (mTitleLabel) mTitleLabel->setText(title);
}

void OVCheckTicketAlertView::setContentS(const QString &content) {
    contentS_ = content;
    if (mTextContentView) mTextContentView->setText(content);
}

// Empty names are dropped, so a split of "a;;b;" yields two rows.
void OVCheckTicketAlertView::configAlertTableDataList(const QStringList &list) {
    dataSource.clear();
    for (const QString &name : list)
        if (!name.isEmpty()) dataSource.append(name);
    // mTableView is null for the title-and-text type, so the names are only stored.
    if (mTableView) mTableView->reloadData();
}

void OVCheckTicketAlertView::showAlertView() {
    platform::Window *window = platform::Window::keyWindow();
    // Without a key window the alert deletes itself, and nothing is shown or registered.
    if (!window) {
        deleteLater();
        return;
    }
    // A card of the screen on show: it counts as a newer screen over it and goes with it.
    platform::overlay::open(this, platform::overlay::topScreen(window), platform::overlay::Kind::Card,
                            [this] { removeFromSuperview(); });
    platform::overlay::addCardView(window, this);
    // Any non-zero animationType leaves the alpha untouched, so the view appears at once.
    if (animationType != 0) return;
    // The overlay and the content both start transparent and reach full opacity together over 0.3
    // s.
    setAlpha(0);
    mContentView->setAlpha(0);
    platform::animate(this, kFadeDuration, [this] {
        setAlpha(1);
        mContentView->setAlpha(1);
    });
}

void OVCheckTicketAlertView::hideAlertView() {
    // Unregistered from the overlay stack first, so the top screen stops counting it while it
    // fades.
    platform::overlay::closed(this);
    platform::animate(
        this, kFadeDuration, [this] { setAlpha(0); },
        [this](bool) {
            // Removal and deletion wait for the fade's completion; the finished flag is ignored,
            // so they happen in either case.
            removeFromSuperview();
            deleteLater();
        });
}

void OVCheckTicketAlertView::didClickDoneBtn() {
    // The callback runs before the fade starts, while every widget still exists.
    if (didAlertViewDoneBlock) didAlertViewDoneBlock();
    hideAlertView();
}

void OVCheckTicketAlertView::didClickCancelBtn() {
    if (didAlertViewCancelBlock) didAlertViewCancelBlock();
    hideAlertView();
}
