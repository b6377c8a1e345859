#pragma once

#include "platform/foundation/Scheduler.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"

#include <QPointer>
#include <functional>

namespace platform {
class Button;
}

// The SMS code form: the code field beside the count-down button, and "确认登录" and "返回" below.
// The count-down starts when the view is made; the button asks for a new code once it has run out.
class OVLoginVerifyInputView : public platform::View, public platform::TextFieldDelegate {
    Q_OBJECT
public:
    explicit OVLoginVerifyInputView(const QRectF &frame, QWidget *parent = nullptr);

    // 60 seconds again, without touching the button (it keeps "重新获取验证码" until the next tick).
    void resetTimeCount();
    // The seconds left of an earlier code (at least 1), shown at once.
    void resetTimeCountWithTotalTime(qint32 totalTime);
    void updateTime();
    void setFirstResponse();
    QString getSmsCode() const;

    void didClickTimeCountBtn();
    void didClickDoneBtn();
    void didClickCancelBtn();

    // A code never grows beyond 8 characters: an edit that would is cut to the first 8 and refused.
    bool textFieldShouldChangeCharacters(platform::TextField *textField, platform::TextRange range,
                                         const QString &string) override;

    platform::View *topView = nullptr;
    platform::TextField *codeTextField = nullptr;
    platform::Button *timeCountBtn = nullptr;
    platform::Button *doneBtn = nullptr;
    platform::Button *cancelBtn = nullptr;
    qint32 timeCount = 0;
    QPointer<platform::Timer> countTimer;
    std::function<void()> didClickDoneBtnBlock;
    std::function<void()> didClickCancelBtnBlock;
    std::function<void()> didClickTimeCountBtnBlock;

private:
    void createUI();
    void startTimer();
    void stopTimer();
};
