#pragma once

#include "platform/ui/View.h"

#include <QPointer>
#include <QString>
#include <functional>

struct OVVisitItemInfo;
struct OVWinInfo;
namespace platform {
class Button;
class Label;
}  // namespace platform

// The header of the call-back screens: whose data is being called back, the homeowner's name, phone,
// ticket type and send date, the call button and, on one's own data only, "分配他人". 120.5 points high.
class OVVisitUserInfoView : public platform::View {
    Q_OBJECT
public:
    // 0 one's own homeowners, 1 a colleague's, 2 prize winners; fixed for the view's life. Any other
    // value builds a type-0 header.
    explicit OVVisitUserInfoView(qint64 type = 0, QWidget *parent = nullptr);

    qint64 visitType() const { return visitType_; }

    std::function<void()> patchHandle;
    std::function<void()> phonecallHandle;

    // Every text it sets is overwritten on each call; the title stays.
    void configForVisitItem(const OVVisitItemInfo &info);
    // The same, then the title takes the text.
    void configForVisitItem(const OVVisitItemInfo &info, const QString &title);
    // A winner has no ticket type to show.
    void configForWinInfo(const OVWinInfo &info);

    void patchClicked();
    void callClicked();

    QSizeF intrinsicContentSize() const override { return {-1, kHeight}; }
    static constexpr double kHeight = 120.5;

    QPointer<platform::Label> titleLabel;
    QPointer<platform::Button> dispatchButton;
    QPointer<platform::Label> nameLabel;
    QPointer<platform::Label> phoneLabel;
    QPointer<platform::Label> typeLabel;
    QPointer<platform::Label> dateLabel;
    QPointer<platform::Button> callButton;

private:
    void setupViews();

    qint64 visitType_;
};
