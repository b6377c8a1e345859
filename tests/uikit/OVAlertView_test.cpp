/*
 * Checks OVAlertView on a screen the fixture shows. A second alert shown while one is up closes
 * the first without calling its block and becomes the current alert. Tapping any button calls the
 * block once with that button's index and cancel flag, then releases the alert and clears the
 * current one.
 */
#include "support/AppFixture.h"

#include "uikit/OVAlertView.h"

namespace {

struct Click {
    bool isCancel;
    qint64 index;
};

class OVAlertViewTest : public orvotest::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        show(new platform::ViewController);
    }
    // Each alert has a cancel button and two others; the block appends every call to the given
    // list, so a test can count calls and read their arguments.
    OVAlertView *make(const QString &title, std::vector<Click> *clicks) {
        return new OVAlertView(title, QStringLiteral("确定退出吗？"),
                               [clicks](OVAlertView *, bool isCancel, qint64 index) {
                                   clicks->push_back({isCancel, index});
                               },
                               QStringLiteral("取消"), {QStringLiteral("确定"), QStringLiteral("稍后")});
    }
};

TEST_F(OVAlertViewTest, ANewAlertClosesTheCurrentOneWithoutItsBlockAndTakesItsPlace) {
    std::vector<Click> firstClicks, secondClicks;
    QPointer<OVAlertView> first = make(QStringLiteral("第一"), &firstClicks);
    first->show();
    EXPECT_EQ(OVAlertView::currentAlertView(), first);
    EXPECT_TRUE(ui.showsText(QStringLiteral("第一")));

    QPointer<OVAlertView> second = make(QStringLiteral("第二"), &secondClicks);
    second->show();
    // Flushing lets the first alert close and be deleted, which is what turns its QPointer null.
    ui.flush();
    EXPECT_FALSE(first) << "closed and released";
    EXPECT_TRUE(firstClicks.empty());
    EXPECT_EQ(OVAlertView::currentAlertView(), second);
    EXPECT_FALSE(ui.showsText(QStringLiteral("第一")));
    EXPECT_TRUE(ui.showsText(QStringLiteral("第二")));
}

TEST_F(OVAlertViewTest, TheBlockHearsThePressedIndexAndWhetherItIsTheCancelButton) {
    // The cancel button is index 0 and the other buttons follow in order from 1.
    const struct {
        const char *button;
        Click expected;
    } cases[] = {{"取消", {true, 0}}, {"确定", {false, 1}}, {"稍后", {false, 2}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.button);
        std::vector<Click> clicks;
        QPointer<OVAlertView> alert = make(QStringLiteral("提示"), &clicks);
        alert->show();
        ui.tap(QString::fromUtf8(c.button));
        settle();
        ASSERT_EQ(clicks.size(), 1u);
        EXPECT_EQ(clicks[0].isCancel, c.expected.isCancel);
        EXPECT_EQ(clicks[0].index, c.expected.index);
        EXPECT_FALSE(alert);
        EXPECT_FALSE(OVAlertView::currentAlertView()) << "the registration is weak";
    }
}

}  // namespace
