#pragma once

#include "platform/ui/TextField.h"
#include "platform/ui/View.h"

// The account and password form of the login screen. Tags 100 and 101 tell its two fields apart.
class OVLoginCountInputView : public platform::View, public platform::TextFieldDelegate {
    Q_OBJECT
public:
    static constexpr int kAccountTag = 100;
    static constexpr int kPasswordTag = 101;

    explicit OVLoginCountInputView(const QRectF &frame, QWidget *parent = nullptr);

    // Fills the fields with the remembered account and password; a missing one leaves its field empty.
    void readLoginRecord();
    QString getUsercount() const;
    QString getPassword() const;

    // An account never grows beyond 11 characters: an edit that would is cut to the first 11 and refused.
    bool textFieldShouldChangeCharacters(platform::TextField *textField, platform::TextRange range,
                                         const QString &string) override;

    platform::TextField *accountField = nullptr;
    platform::TextField *passwordField = nullptr;

private:
    void createUI(const QRectF &frame);
};
