#include "WindowFixture.h"

#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Label.h"

#include <QImage>

using platform::View;

namespace {

// A view that counts how often it is drawn.
class CountingView : public View {
public:
    using View::View;
    int paints = 0;

protected:
    void paintEvent(QPaintEvent *event) override {
        ++paints;
        View::paintEvent(event);
    }
};

// Whether `seen` is `plain` laid over `below` at the given opacity, pixel by pixel (rounding aside).
bool isFaded(const QImage &seen, const QImage &below, const QImage &plain, double opacity) {
    if (seen.size() != plain.size() || below.size() != plain.size()) return false;
    for (int y = 0; y < seen.height(); ++y)
        for (int x = 0; x < seen.width(); ++x) {
            const QColor s = seen.pixelColor(x, y), b = below.pixelColor(x, y), p = plain.pixelColor(x, y);
            const auto mix = [&](int under, int over) { return under + (over - under) * opacity; };
            if (std::abs(s.red() - mix(b.red(), p.red())) > 3 ||
                std::abs(s.green() - mix(b.green(), p.green())) > 3 ||
                std::abs(s.blue() - mix(b.blue(), p.blue())) > 3)
                return false;
        }
    return true;
}

class ViewFadeTest : public orvotest::WindowFixture {
protected:
    // A card holding a drawn block, a label and a spinner, over an empty window.
    void makeCard(QWidget *parent) {
        card = new View(QRectF(40, 100, 200, 120), parent);
        card->setBackgroundColor(QColor(30, 90, 200));
        block = new CountingView(QRectF(10, 10, 60, 40), card);
        block->setBackgroundColor(QColor(240, 180, 20));
        label = new platform::Label(QStringLiteral("待核销"), card);
        label->setFrame(QRectF(80, 10, 110, 40));
        label->setTextColor(Qt::white);
        spinner = new platform::ActivityIndicator(card);
        spinner->setFrame(QRectF(10, 60, 37, 37));
        ui.flush();
    }
    // Animation frames on the clock, each drawn.
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            clock.advance(1.0 / 60);
            ui.flush();
        }
    }
    QImage screen() const { return window->grab().toImage(); }

    View *card = nullptr;
    CountingView *block = nullptr;
    platform::Label *label = nullptr;
    platform::ActivityIndicator *spinner = nullptr;
};

// The frames of a fade or a scale draw one rendering of the view; afterwards the view itself is drawn
// again, exactly as it was before.
TEST_F(ViewFadeTest, AFadeOrScaleDrawsTheViewOnceAndEndsOnThePlainView) {
    const struct {
        const char *name;
        double alpha;
        double scale;
    } cases[] = {{"fade", 0, 1}, {"scale", 1, 1.1}, {"fade and scale", 0, 1.1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        makeCard(window.get());
        const QImage plain = screen();
        block->paints = 0;
        card->setAlpha(c.alpha);
        card->setScale(c.scale);
        ui.flush();
        platform::animate(card, 0.3, [&] {
            card->setAlpha(1);
            card->setScale(1);
        });
        frames(17);
        EXPECT_EQ(block->paints, 1) << "one rendering for all the frames so far";
        EXPECT_NE(card->graphicsEffect(), nullptr);
        settle(0.3);
        EXPECT_EQ(card->graphicsEffect(), nullptr) << "the finished view is drawn as itself";
        EXPECT_EQ(screen(), plain);
        delete card;
    }
}

// Whatever changes in the view during its fade is in the next frame drawn.
TEST_F(ViewFadeTest, AChangeDuringAFadeIsInTheNextFrame) {
    const QImage empty = screen();
    const struct {
        const char *name;
        std::function<void()> change;
    } cases[] = {
        {"label text", [this] { label->setText(QStringLiteral("已核销")); }},
        {"spinner step",
         [this] {
             spinner->startAnimating();
             frames(5);
             spinner->stopAnimating();
             ASSERT_NE(spinner->angle(), 0);
         }},
        {"child hidden", [this] { block->hide(); }},
        {"child moved", [this] { block->setFrame(QRectF(120, 60, 60, 40)); }},
        {"child added", [this] { (new View(QRectF(60, 60, 30, 30), card))->setBackgroundColor(Qt::red); }},
        {"own colour", [this] { card->setBackgroundColor(QColor(20, 140, 60)); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        makeCard(window.get());
        card->setAlpha(0);
        platform::animate(card, 1.0, [&] { card->setAlpha(1); });
        frames(30);
        const QImage before = screen();
        c.change();
        ui.flush();
        const double opacity = card->presentationAlpha();
        const QImage seen = screen();
        EXPECT_NE(seen, before);
        settle(1.0);
        EXPECT_TRUE(isFaded(seen, empty, screen(), opacity)) << "at opacity " << opacity;
        delete card;
    }
}

// Off screen nothing tells a view that its content changed: a faded view drawn there shows what it
// holds now, and so does one whose window was hidden while it changed.
TEST_F(ViewFadeTest, AFadedViewIsDrawnAsItIsNowAfterChangesOffScreen) {
    View board(QRectF(0, 0, 240, 240));
    makeCard(&board);
    card->setAlpha(0.5);
    const QImage first = board.grab().toImage();
    label->setText(QStringLiteral("已核销"));
    EXPECT_NE(board.grab().toImage(), first) << "drawn off screen";

    const QImage empty = screen();
    makeCard(window.get());
    card->setAlpha(0.5);
    ui.flush();
    window->hide();
    label->setText(QStringLiteral("已核销"));
    window->show();
    ui.flush();
    const QImage seen = screen();
    card->setAlpha(1);
    ui.flush();
    EXPECT_TRUE(isFaded(seen, empty, screen(), 0.5)) << "drawn again on screen";
}

}  // namespace
