#pragma once

#include "customers/OVCustomerEditCellModel.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"

#include <functional>

// The pop-up one-line editor of the maintenance screen's free-text rows: a white box with the field,
// "取消" and "确定" over a dimmed screen. It only hands the text back; the screen decides what follows.
class OVCustomerEditInputView : public platform::View, public platform::TextFieldDelegate {
    Q_OBJECT
public:
    explicit OVCustomerEditInputView(QWidget *parent = nullptr);

    OVCustomerEditCellModel editModel;
    platform::View *alertView = nullptr;
    platform::TextField *textField = nullptr;
    platform::Button *cancelButton = nullptr;
    platform::Button *doneButton = nullptr;
    std::function<void()> didClickCancelBtnBlock;
    std::function<void(const OVCustomerEditCellModel &model, const QString &text)> didClickDoneBtnBlock;

    // Field text = the row's content, placeholder = its title.
    void setEditModel(const OVCustomerEditCellModel &model);
    void showKeyboard();
    void hideKeyboard();
    // The row's length limit; a Chinese composition is judged once it is committed.
    void textFieldDidChange();

private:
    void createUI();
    platform::Button *makeButton(const QString &title, const QColor &color);
};
