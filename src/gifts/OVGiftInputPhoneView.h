#pragma once

#include "platform/ui/View.h"

#include <functional>

namespace platform {
class Button;
class Label;
class TextField;
}  // namespace platform
class HLTextField;

// The small panel of the look-up by phone: the homeowner's phone number, the SMS code the homeowner reads
// out, "发送验证码" and "确定". It reports only through its two blocks; its height follows its content.
class OVGiftInputPhoneView : public platform::View {
    Q_OBJECT
public:
    static constexpr int kPhoneLength = 11;
    static constexpr int kCodeMaxLength = 6;

    explicit OVGiftInputPhoneView(const QRectF &frame = {}, QWidget *parent = nullptr);

    void setSendHandle(std::function<void(const QString &phone)> handle) { sendHandle_ = std::move(handle); }
    void setSureHandle(std::function<void(const QString &phone, const QString &code)> handle) {
        sureHandle_ = std::move(handle);
    }

    // Both fields empty, the send button off, the keyboard up on the phone field.
    void resetToDefault();
    // Ends editing in both fields.
    void resignFirstResponder();

    void sendBtnClicked();
    void sureBtnClicked();
    void closeBtnClicked();

    QSizeF intrinsicContentSize() const override;

    platform::Label *titleLabel = nullptr;
    platform::Button *closeBtn = nullptr;
    platform::TextField *phoneField = nullptr;
    HLTextField *codeField = nullptr;
    platform::Button *sendBtn = nullptr;
    platform::Button *sureBtn = nullptr;

private:
    void createUI();
    void createHeader();
    void createPhoneField();
    platform::View *createCodeBox();
    void createSureButton(platform::View *above);
    void phoneTextChanged();

    std::function<void(const QString &)> sendHandle_;
    std::function<void(const QString &, const QString &)> sureHandle_;
};
