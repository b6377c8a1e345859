#pragma once

#include "platform/ui/View.h"
#include "tickets/OVCheckTicketResultModel.h"

#include <QList>
#include <functional>
#include <memory>

namespace platform {
class Button;
class ImageView;
class Label;
class TableView;
}  // namespace platform
class OVCheckTkDisplayCellView;

// The head of the ticket-check result: the verdict banner, the gift card when gifts wait, the name, ticket,
// phone and fair rows, and the box of earlier inspections. Drawn once from its record; the screen makes a
// new head when the record changes.
class OVCheckTkResultHead : public platform::View {
    Q_OBJECT
public:
    OVCheckTkResultHead(const QRectF &frame, const std::shared_ptr<OVCheckTicketResultModel> &resultModel,
                        QWidget *parent = nullptr);

    std::shared_ptr<OVCheckTicketResultModel> resultModel;
    std::function<void()> didClickErrorBtnBlock;   // "查看原因"
    std::function<void()> didClickGetTicketBlock;  // "查看礼品"

    void didClickErrorBtn();
    void didClickGetTicketBtn();

    // The pictures the banner was drawn with.
    QString bannerImageName;
    QString tipImageName;
    platform::ImageView *bannerView = nullptr;
    platform::ImageView *tipView = nullptr;
    platform::Button *errorBtn = nullptr;  // only on a failed check
    platform::View *giftView = nullptr;    // only when gifts wait
    platform::Label *giftHintLabel = nullptr;
    platform::Label *giftCountLabel = nullptr;
    platform::Button *getGiftBtn = nullptr;
    QList<OVCheckTkDisplayCellView *> rows;
    platform::View *historyBox = nullptr;
    platform::TableView *historyTable = nullptr;   // only with a history
    platform::Label *emptyHistoryLabel = nullptr;  // only without one

private:
    void createUI();
    void createBanner(double width);
    void createGiftCard(double width);
    void createRows(double width, double top);
    void createHistory(double width, double top);
};
