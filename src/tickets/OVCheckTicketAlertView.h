#pragma once

#include "platform/ui/View.h"

#include <QStringList>
#include <functional>

namespace platform {
class Button;
class ImageView;
class Label;
class TableView;
class TextView;
}  // namespace platform

// The full-screen ticket-check alert: a card with a title and a text (why a ticket is suspect) or with the
// list of gifts waiting for the homeowner, a "确定" button and a close button under the card. It lies on
// the window itself, above every screen, and carries its own tag so that signing out takes it away with
// the old screens.
class OVCheckTicketAlertView : public platform::View {
    Q_OBJECT
public:
    static constexpr int kTag = 201708030;
    enum ContentType : quint64 { GiftList = 0, TitleAndText = 1 };

    OVCheckTicketAlertView(const QRectF &frame, quint64 checkTicketAlertContentType,
                           QWidget *parent = nullptr);

    const quint64 checkTicketAlertContentType;
    QString titleS() const { return titleS_; }
    void setTitleS(const QString &title);
    QString contentS() const { return contentS_; }
    void setContentS(const QString &content);
    // The gift names shown.
    QStringList dataSource;
    std::function<void()> didAlertViewDoneBlock;
    std::function<void()> didAlertViewCancelBlock;
    // 0: fades in when shown; any other value shows it at once.
    quint64 animationType = 0;

    platform::View *mContentView = nullptr;
    platform::ImageView *mTopImageView = nullptr;
    platform::Button *doneBtn = nullptr;
    platform::Button *cancelBtn = nullptr;
    platform::TableView *mTableView = nullptr;       // gift list only
    platform::Label *mTitleLabel = nullptr;          // title and text only
    platform::TextView *mTextContentView = nullptr;  // title and text only

    // Keeps the non-empty names, in order.
    void configAlertTableDataList(const QStringList &list);
    // Fades in on top of the application's window.
    void showAlertView();
    // Fades out, then leaves the window.
    void hideAlertView();
    void didClickDoneBtn();
    void didClickCancelBtn();

private:
    void createBaseView();
    void createGiftTable();
    void createTitleAndText();

    QString titleS_;
    QString contentS_;
};
