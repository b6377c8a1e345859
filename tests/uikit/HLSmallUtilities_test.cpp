/*
 * Exercises several small helpers in isolation: the hash and JSON conversion functions, float
 * formatting and text measuring, image compression and cropping, a timer that holds its target
 * weakly, and a collection view's gesture rule. The image tests read HLImageHelper::encodeCount
 * before and after a call, so the difference is how many encodings that one call made. The timer
 * tests run on the ClockFixture's clock, so firing depends on clock.advance rather than on real
 * waiting. Each test builds its own inputs and shares no state with another.
 */
#include "OVBaseKit/OVBaseNetWork/OVReqUti/HLHash.h"
#include "support/ClockFixture.h"
#include "uikit/HLCalculateHelper.h"
#include "uikit/HLCollectionView.h"
#include "uikit/HLImageHelper.h"
#include "uikit/HLJSONConvert.h"
#include "uikit/HLSafeTimer.h"

#include <gtest/gtest.h>
#include <QCryptographicHash>
#include <QPainter>
#include <QRandomGenerator>
#include <QRegularExpression>

// Each case pins a known digest except the last, whose expected value is computed from the text's
// UTF-8 bytes by QCryptographicHash, so non-ASCII input is checked without a literal. The third
// case expects the same digest as "abc", so the characters from the first zero on play no part.
TEST(HLHashTest, LowerCaseMd5OfUtf8UpToTheFirstZero) {
    const struct {
        QString text;
        const char *digest;
    } cases[] = {
        {QString(), "d41d8cd98f00b204e9800998ecf8427e"},
        {QStringLiteral("abc"), "900150983cd24fb0d6963f7d28e17f72"},
        {QStringLiteral("abc\0def"), "900150983cd24fb0d6963f7d28e17f72"},
        {QStringLiteral("密码"), nullptr},
    };
    // Every result must be exactly 32 lowercase hex digits; an uppercase or padded hash fails here
    // even if its bytes are right.
    const QRegularExpression shape(QStringLiteral("^[0-9a-f]{32}$"));
    for (const auto &c : cases) {
        const QString hash = hl_hash(c.text);
        EXPECT_TRUE(shape.match(hash).hasMatch()) << hash.toStdString();
        const QByteArray expected =
            c.digest ? QByteArray(c.digest)
                     : QCryptographicHash::hash(c.text.toUtf8(), QCryptographicHash::Md5).toHex();
        EXPECT_EQ(hash, QString::fromLatin1(expected));
    }
}

// hl_JSONObject accepts an object value, JSON text in a string, or JSON text held in a string
// value, and can yield an array document too. Text that does not parse, empty input, a number,
// null and a bare scalar such as "3" all give a null document.
TEST(HLJSONConvertTest, ObjectsFromTextsBytesAndValues) {
    const QJsonObject dictionary{{"a", 1}};
    EXPECT_EQ(hl_JSONObject(QJsonValue(dictionary)).object(), dictionary);
    const QJsonDocument array = hl_JSONObject(QStringLiteral("[1, 2]"));
    ASSERT_TRUE(array.isArray());
    EXPECT_EQ(array.array(), (QJsonArray{1, 2}));
    EXPECT_TRUE(hl_JSONObject(QJsonValue(QStringLiteral("{\"push_type\":3}"))).isObject());
    for (const QJsonDocument &none :
         {hl_JSONObject(QStringLiteral("not json")), hl_JSONObject(QString()), hl_JSONObject(QJsonValue(5)),
          hl_JSONObject(QByteArray()), hl_JSONObject(QJsonValue(QJsonValue::Null)),
          hl_JSONObject(QByteArray("3"))}) {
        EXPECT_TRUE(none.isNull());
    }
}

// hl_JSONData turns a string into bytes and an object into compact JSON, but a number gives null
// data. hl_JSONString turns those bytes back into the same string and an array into compact JSON,
// and returns nullopt for bytes that do not decode or for a boolean.
TEST(HLJSONConvertTest, DataAndStringForms) {
    EXPECT_EQ(hl_JSONData(QStringLiteral("中")), QByteArray("\xe4\xb8\xad"));
    EXPECT_EQ(hl_JSONData(QJsonValue(QJsonObject{{"k", "v"}})), QByteArray("{\"k\":\"v\"}"));
    EXPECT_TRUE(hl_JSONData(QJsonValue(7)).isNull());
    EXPECT_EQ(hl_JSONString(QByteArray("\xe4\xb8\xad")), QStringLiteral("中"));
    EXPECT_EQ(hl_JSONString(QByteArray("\xff\xfe")), std::nullopt);
    EXPECT_EQ(hl_JSONString(QJsonValue(QJsonArray{1, "x"})), QStringLiteral("[1,\"x\"]"));
    EXPECT_EQ(hl_JSONString(QJsonValue(true)), std::nullopt);
}

// 1.005f is stored just below 1.005, so rounding it to two places gives 1.00, and the expected
// text keeps both zeros; whole numbers, including zero and negatives, lose the point entirely.
TEST(HLCalculateHelperTest, FormatFloatDropsNeedlessDecimals) {
    const struct {
        float number;
        const char *text;
    } cases[] = {{3.0f, "3"},      {2.5f, "2.5"}, {1.25f, "1.25"}, {0.1f, "0.1"},
                 {1.005f, "1.00"}, {-4.0f, "-4"}, {0.0f, "0"}};
    for (const auto &c : cases)
        EXPECT_EQ(HLCalculateHelper::formatFloat(c.number), QLatin1String(c.text)) << c.number;
}

// Doubling the text must widen the measured box; 200 characters under a 100-wide limit must wrap,
// so the width stays at most 100 while the height exceeds a single line's.
TEST(HLCalculateHelperTest, TextSizeGrowsWithTextAndStaysWithinTheMaximum) {
    const QSizeF one =
        HLCalculateHelper::calculateTextSize(QStringLiteral("已购买成功"), QSizeF(1000, 1000), 14);
    const QSizeF two =
        HLCalculateHelper::calculateTextSize(QStringLiteral("已购买成功已购买成功"), QSizeF(1000, 1000), 14);
    EXPECT_GT(one.width(), 0);
    EXPECT_GT(two.width(), one.width());
    const QSizeF wrapped = HLCalculateHelper::calculateTextSize(QString(200, u'字'), QSizeF(100, 1000), 14);
    EXPECT_LE(wrapped.width(), 100);
    EXPECT_GT(wrapped.height(), one.height());
}

namespace {

// A noisy picture compresses badly, so the size limits below really bite.
QImage noise(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    // A fixed seed makes the picture, and so the sizes and encode counts below, the same on every
    // run.
    QRandomGenerator random(42);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) image.setPixel(x, y, random.generate());
    }
    return image;
}

}  // namespace

TEST(HLImageHelperTest, CompressionStopsAsSoonAsTheDataFits) {
    const QImage small(20, 20, QImage::Format_RGB32);
    int before = HLImageHelper::encodeCount();
    // The limit is in kilobytes, as the 20 * 1024 check below shows; a 20 by 20 picture fits at
    // the first try.
    const QByteArray fits = HLImageHelper::hl_compressImage(small, 150);
    EXPECT_EQ(HLImageHelper::encodeCount() - before, 1);  // the first encoding, untouched
    EXPECT_FALSE(fits.isEmpty());

    const QImage big = noise(400, 400);
    before = HLImageHelper::encodeCount();
    const QByteArray shrunk = HLImageHelper::hl_compressImage(big, 20);
    EXPECT_LE(shrunk.size(), 20 * 1024);
    // At least two encodings prove that the 20 KB limit forced further passes after the first.
    EXPECT_GE(HLImageHelper::encodeCount() - before, 2);

    // A zero limit cannot be met: the passes stop once the picture cannot shrink further.
    EXPECT_FALSE(HLImageHelper::hl_compressImage(big, 0).isEmpty());
}

TEST(HLImageHelperTest, QualityCompressionEncodesAtMostFiftyOneTimes) {
    const QImage big = noise(300, 300);
    const int before = HLImageHelper::encodeCount();
    const QByteArray data = HLImageHelper::hl_compressByQuality(big, 1);
    // With a 1 KB limit that no quality meets, the number of encodings must still stay at most 51.
    EXPECT_LE(HLImageHelper::encodeCount() - before, 51);
    EXPECT_GT(data.size(), 1024);  // even quality 0 is too long: the last data comes back
}

TEST(HLImageHelperTest, CentreCropTakesTheMiddleSquare) {
    QImage wide(300, 100, QImage::Format_RGB32);
    wide.fill(Qt::red);
    QPainter(&wide).fillRect(QRect(100, 0, 100, 100), Qt::blue);
    // The red 300 by 100 picture has a blue 100 by 100 square in its middle; the cut must come
    // from that square alone, so even the corner pixel (2, 2) is blue, and a red pixel there would
    // mean the crop reached a side.
    const QImage cut = HLImageHelper::hl_cutCenterImage(wide, QSizeF(50, 50));
    ASSERT_EQ(cut.size(), QSize(50, 50));
    EXPECT_EQ(QColor(cut.pixel(25, 25)), QColor(Qt::blue));
    EXPECT_EQ(QColor(cut.pixel(2, 2)), QColor(Qt::blue));
}

class HLSafeTimerTest : public orvotest::ClockFixture {};

TEST_F(HLSafeTimerTest, FiresWhileHeldAndStopsWhenTheHolderOrTargetEnds) {
    QObject target;
    int ticks = 0;
    // Interval 1.0, userInfo 1 and repeats true: each tick adds 1, so three clock units give 3,
    // and after holder.reset() nothing more is added.
    auto holder = HLSafeTimer::hl_scheduledTimerWithTimeInterval(
        1.0, &target, [&](HLSafeTimer &timer) { ticks += timer.userInfo().toInt(); }, 1, true);
    clock.advance(3);
    EXPECT_EQ(ticks, 3);
    holder.reset();
    clock.advance(3);
    EXPECT_EQ(ticks, 3);

    auto doomed = std::make_unique<QObject>();
    int other = 0;
    // This target is destroyed after one tick; later advances add nothing, and the timer reports
    // itself invalid although kept still holds it.
    auto kept = HLSafeTimer::hl_scheduledTimerWithTimeInterval(
        1.0, doomed.get(), [&](HLSafeTimer &) { ++other; }, {}, true);
    clock.advance(1);
    doomed.reset();  // the timer never keeps its target alive
    clock.advance(3);
    EXPECT_EQ(other, 1);
    EXPECT_FALSE(kept->isValid());
}

TEST_F(HLSafeTimerTest, AOneShotTimerFiresOnce) {
    QObject target;
    int ticks = 0;
    // A 0.5 interval with repeats false: ten intervals pass in 5 units, yet the callback runs once
    // and the timer is then invalid.
    auto holder = HLSafeTimer::hl_scheduledTimerWithTimeInterval(
        0.5, &target, [&](HLSafeTimer &) { ++ticks; }, {}, false);
    clock.advance(5);
    EXPECT_EQ(ticks, 1);
    EXPECT_FALSE(holder->isValid());
}

TEST(HLCollectionViewTest, BackSwipeActsTogetherOnlyAtTheLeftEdge) {
    // The view is 100 wide and its content 400 wide, so it can scroll; at offset 0 a back swipe
    // runs alongside it while another recognizer does not, and moving one point right turns the
    // back swipe off too.
    HLCollectionView view(QRectF(0, 0, 100, 100), std::make_unique<platform::CollectionViewLayout>());
    view.setContentSize(QSizeF(400, 100));
    using R = HLCollectionView::Recognizer;
    EXPECT_TRUE(view.shouldRecognizeSimultaneouslyWithGestureRecognizer(R::BackSwipe));
    EXPECT_FALSE(view.shouldRecognizeSimultaneouslyWithGestureRecognizer(R::Other));
    view.setContentOffset(QPointF(1, 0));
    EXPECT_FALSE(view.shouldRecognizeSimultaneouslyWithGestureRecognizer(R::BackSwipe));
}
