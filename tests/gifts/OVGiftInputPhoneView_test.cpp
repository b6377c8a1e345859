// The look-up by phone panel, typed into as a person does: the eleven-character rule, the code that every
// phone edit empties, and when its two buttons report.
#include "GiftFixture.h"

#include "gifts/OVGiftInputPhoneView.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextField.h"
#include "uikit/HLTextField.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class PhonePanel : public gifttest::GiftFixture {
protected:
    void SetUp() override {
        GiftFixture::SetUp();
        showHost();
        panel = host->giftInputView;
        // Both handlers just record what they are given, so each test can check what was reported
        // and how often.
        panel->setSendHandle([this](const QString &phone) { sent.append(phone); });
        panel->setSureHandle([this](const QString &phone, const QString &code) {
            sure.append({phone, code});
        });
        host->openPhonePanel();
        ui.flush();
    }

    OVGiftInputPhoneView *panel = nullptr;
    QStringList sent;
    QList<std::pair<QString, QString>> sure;
};

TEST_F(PhonePanel, ElevenCharactersEnableTheSendButtonAndLongerTextsAreCut) {
    const struct {
        const char *name;
        QString typed;
        bool paste;
        QString kept;
        bool sendEnabled;
    } cases[] = {
        {"ten", u"1380013800"_s, false, u"1380013800"_s, false},
        {"eleven", u"13800138000"_s, false, u"13800138000"_s, true},
        {"twelve", u"138001380001"_s, false, u"13800138000"_s, true},
        {"pasted fifteen", u"138001380001234"_s, true, u"13800138000"_s, true},
        // The number pad types digits only, and keeps only the digits of a paste.
        {"pasted with dashes", u"138-0013-8000"_s, true, u"13800138000"_s, true},
        {"letters", u"abcdefghijk"_s, false, u""_s, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case's kept text depends only on its own input, so reopening starts it from an
        // empty field.
        host->openPhonePanel();
        ui.flush();
        if (c.paste) {
            ui.paste(c.typed);
        } else {
            ui.type(panel->phoneField, c.typed);
        }
        EXPECT_EQ(panel->phoneField->text(), c.kept);
        EXPECT_EQ(panel->sendBtn->isEnabled(), c.sendEnabled);
    }
    ui.backspace();
    EXPECT_FALSE(panel->sendBtn->isEnabled()) << "deleting one disables it again";
}

TEST_F(PhonePanel, EveryEditOfThePhoneEmptiesTheCode) {
    ui.type(panel->phoneField, u"13800138000"_s);
    // Trace: the backspace leaves 1380013800, the 0 makes 13800138000 again, and the 9 would be a
    // twelfth character and is cut. The phone ends where it began, while each edit still empties
    // the code.
    for (const auto &edit : std::vector<std::function<void()>>{
             [this] {
                 ui.tap(panel->phoneField);
                 ui.backspace();
             },
             [this] { ui.type(panel->phoneField, u"0"_s); },
             [this] { ui.type(panel->phoneField, u"9"_s); },  // a twelfth, cut again
         }) {
        ui.type(panel->codeField, u"482193"_s);
        ASSERT_EQ(panel->codeField->text(), u"482193"_s);
        edit();
        EXPECT_TRUE(panel->codeField->text().isEmpty());
    }
    EXPECT_EQ(panel->phoneField->text(), u"13800138000"_s);
}

TEST_F(PhonePanel, TheCodeTakesDigitsOnlySixAtMost) {
    ui.type(panel->codeField, u"12a3-4567"_s);
    // "12a3-4567" keeps its digits, 1234567, and then only the first six of them.
    EXPECT_EQ(panel->codeField->text(), u"123456"_s);
    EXPECT_EQ(panel->codeField->keyboardType(), platform::KeyboardType::NumberPad);
    EXPECT_EQ(panel->phoneField->keyboardType(), platform::KeyboardType::NumberPad);
}

TEST_F(PhonePanel, SendReportsOnlyAnElevenCharacterPhone) {
    ui.type(panel->phoneField, u"1380013800"_s);
    ui.tap(panel->sendBtn);
    // Enabling the button from outside does not make a ten-character phone reportable.
    panel->sendBtn->setEnabled(true);  // the owner may enable it; the panel still counts
    ui.tap(panel->sendBtn);
    EXPECT_TRUE(sent.isEmpty());
    // The eleventh character makes the phone reportable.
    ui.type(panel->phoneField, u"0"_s);
    ui.tap(panel->sendBtn);
    EXPECT_EQ(sent, QStringList{u"13800138000"_s});
}

TEST_F(PhonePanel, SureNeedsBothTexts) {
    ui.tap(panel->sureBtn);
    ui.type(panel->phoneField, u"13800138000"_s);
    ui.tap(panel->sureBtn);
    EXPECT_TRUE(sure.isEmpty()) << "no code yet";
    // Four digits are enough: sure needs both fields filled, not a six-digit code.
    ui.type(panel->codeField, u"0421"_s);
    ui.tap(panel->sureBtn);
    ASSERT_EQ(sure.size(), 1);
    EXPECT_EQ(sure[0], std::make_pair(u"13800138000"_s, u"0421"_s));
}

TEST_F(PhonePanel, ResetEmptiesBothFieldsAndDisablesSend) {
    ui.type(panel->phoneField, u"13800138000"_s);
    ui.type(panel->codeField, u"0421"_s);
    ui.tap(panel->sendBtn);
    // The reset comes after a send tap.
    panel->resetToDefault();
    ui.flush();
    EXPECT_TRUE(panel->phoneField->text().isEmpty());
    EXPECT_TRUE(panel->codeField->text().isEmpty());
    EXPECT_FALSE(panel->sendBtn->isEnabled());
    EXPECT_TRUE(panel->phoneField->isEditing()) << "the keyboard comes up on the phone";
}

TEST_F(PhonePanel, CloseHidesThePanelAndReportsNothing) {
    // The panel is 260 wide, centred across the host view and 80 points above its vertical centre.
    // The sure button sits 15 points above the panel's bottom.
    EXPECT_DOUBLE_EQ(panel->frame().width(), 260);
    EXPECT_DOUBLE_EQ(panel->center().x(), host->view()->bounds().center().x());
    EXPECT_DOUBLE_EQ(panel->center().y(), host->view()->bounds().center().y() - 80);
    EXPECT_DOUBLE_EQ(panel->sureBtn->frame().bottom(), panel->frame().height() - 15);
    ui.snapshot(u"gift_phone_panel"_s);

    ui.type(panel->phoneField, u"13800138000"_s);
    ui.tap(panel->closeBtn);
    EXPECT_TRUE(panel->isHidden());
    EXPECT_FALSE(panel->phoneField->isEditing());
    // Closing also puts the panel behind the host's other subviews.
    EXPECT_EQ(host->view()->subviews().first(), panel);
    EXPECT_TRUE(sent.isEmpty());
    EXPECT_TRUE(sure.isEmpty());
}

}  // namespace
