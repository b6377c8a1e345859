/*
 * Checks the hex colour parsers, the integer-hex and random colour helpers, the theme palette, and
 * the attributed-string helper that colours one range.
 */
#include "uikit/NSAttributedString+XXKit.h"
#include "uikit/UIColor+HLHexString.h"
#include "uikit/UIColor+Theme.h"

#include <gtest/gtest.h>

namespace {

struct Rgba {
    int red, green, blue, alpha;
};

// `expectColor` compares each channel separately, so a failure names the channel that differs.
Rgba rgba(const QColor &c) {
    return {c.red(), c.green(), c.blue(), c.alpha()};
}

void expectColor(const QColor &color, Rgba expected) {
    const Rgba got = rgba(color);
    EXPECT_EQ(got.red, expected.red);
    EXPECT_EQ(got.green, expected.green);
    EXPECT_EQ(got.blue, expected.blue);
    EXPECT_EQ(got.alpha, expected.alpha);
}

struct HexCase {
    const char *text;
    Rgba color;
};

// Hash signs are ignored wherever they appear, and digits may be upper or lower case. With three
// digits each one is doubled. With four or eight digits the first part is alpha. Traced: 8F00
// gives alpha 0x88 = 136 and red F; #80FF0000 gives alpha 0x80 = 128.
TEST(ColorWithHexString, ReadsThreeFourSixAndEightDigitsWithOrWithoutHashes) {
    const HexCase cases[] = {
        {"#18B4ED", {24, 180, 237, 255}},  {"18B4ED", {24, 180, 237, 255}},  {"#18b4ed", {24, 180, 237, 255}},
        {"##18B4ED", {24, 180, 237, 255}}, {"18B4ED#", {24, 180, 237, 255}}, {"#FFF", {255, 255, 255, 255}},
        {"8F00", {255, 0, 0, 136}},        {"#80FF0000", {255, 0, 0, 128}},  {"1C1919", {28, 25, 25, 255}},
    };
    for (const HexCase &c : cases) {
        SCOPED_TRACE(c.text);
        expectColor(colorWithHexString(QString::fromLatin1(c.text)), c.color);
    }
}

TEST(ColorWithHexString, OtherLengthsRaiseTheInvalidColourExceptionNamingTheText) {
    // After the hashes are removed these leave 0, 0, 2, 5, 7 and 9 digits, and none of those
    // lengths is accepted.
    for (const char *text : {"", "#", "12", "#12345", "1234567", "123456789"}) {
        SCOPED_TRACE(text);
        try {
            colorWithHexString(QString::fromLatin1(text));
            ADD_FAILURE() << "no exception";
        } catch (const HLInvalidColorException &e) {
            EXPECT_EQ(e.name(), QStringLiteral("无效的颜色值"));
            // The reason quotes the text exactly as it was passed in, hashes included.
            EXPECT_EQ(e.reason(),
                      QStringLiteral("颜色值%1是无效的. 正确的格式是#RBG、#ARGB、#RRGGBB或#AARRGGBB")
                          .arg(QString::fromLatin1(text)));
        }
    }
}

TEST(ColorWithHexStringAlpha, NeverRaisesAndGivesClearForAnythingButSixDigits) {
    const struct {
        const char *text;
        bool clear;
    } cases[] = {
        {"0X18B4ED", false}, {"0x18b4ed", false}, {"#18B4ED", false}, {"  18B4ED\n", false},
        {"#12345", true},    {"12345", true},     {"0X#18B4E", true}, {"18B4ED00", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const QColor color = colorWithHexString(QString::fromLatin1(c.text), 0.5);
        if (c.clear) {
            EXPECT_EQ(color.alpha(), 0);
        } else {
            expectColor(color, {24, 180, 237, 128});
        }
    }
}

TEST(ColorWithHex, MatchesTheHexTextAndRandomColoursNeverReachOne) {
    EXPECT_EQ(colorWithHex(0x18B4ED), colorWithHexString(QStringLiteral("18B4ED")));
    // An alpha of 0.25 becomes 64, since 0.25 x 255 = 63.75.
    expectColor(colorWithHex(0x18B4ED, 0.25f), {24, 180, 237, 64});
    // 2000 samples show that random channels stay below 1.0 and random colours are always opaque.
    for (int i = 0; i < 2000; ++i) {
        const QColor c = randomColor();
        ASSERT_LT(c.redF(), 1.0f);
        ASSERT_LT(c.greenF(), 1.0f);
        ASSERT_LT(c.blueF(), 1.0f);
        ASSERT_EQ(c.alpha(), 255);
    }
    // `colorWithColor` replaces only the alpha and keeps the red, green and blue values.
    expectColor(colorWithColor(Qt::white, 0.5f), {255, 255, 255, 128});
    expectColor(colorWithColor(QColor(24, 180, 237), 0.5f), {24, 180, 237, 128});
}

TEST(ThemePalette, EveryNamedColourIsItsHexText) {
    const struct {
        QColor (*color)();
        const char *hex;
    } palette[] = {
        {commonBackgroundColor, "F6F6F6"},
        {navBottomLineColor, "E5E5E5"},
        {chatTopBackgroundColor, "EDEDED"},
        {chatBackgroundColor, "F6F6F6"},
        {tableViewSeparatorColor, "E5E5E5"},
        {badgeBackgroundColor, "EB4D3C"},
        {buttonNormalBackgroundColor, "07C160"},
        {buttonHighlightedBackgroundColor, "6ADAA0"},
        {buttonGrayNormalBackgroundColor, "F5F5F5"},
        {buttonGrayHighlightedBackgroundColor, "F0F0F0"},
        {buttonDisableBackgroundColor, "DEDEDE"},
        {redPointColor, "FA5151"},
        {layerBorderColor, "EEEEEE"},
        {textYellowColor, "FFAA24"},
        {textDarkYellowColor, "FF8A00"},
        {textBlackColor, "1C1919"},
        {textDarkGrayColor, "545454"},
        {textLightGrayColor, "8C8C8C"},
        {textPlaceholderColor, "B8B8B8"},
        {textRedColor, "FF4343"},
        {textGreenColor, "07C160"},
        {textOrangeColor, "FF7800"},
        {textLinkColor, "0066CC"},
    };
    for (const auto &entry : palette) {
        SCOPED_TRACE(entry.hex);
        // Each palette function must equal the colour parsed from "#" plus its hex text.
        EXPECT_EQ(entry.color(), QColor(QStringLiteral("#") + QString::fromLatin1(entry.hex)));
    }
    // These pairs share one value, so changing one side changes the other.
    EXPECT_EQ(commonBackgroundColor(), chatBackgroundColor());
    EXPECT_EQ(navBottomLineColor(), tableViewSeparatorColor());
    EXPECT_EQ(buttonNormalBackgroundColor(), textGreenColor());
}

TEST(AttributedStringWithString, ColoursOnlyTheGivenRange) {
    // Empty text gives no result, whatever range is asked for.
    EXPECT_FALSE(attributedStringWithString({}, 16, Qt::black, Qt::red, 0, 4));
    EXPECT_FALSE(attributedStringWithString(QString(), 16, Qt::black, Qt::red, 8, 4));

    const QColor blue = colorWithHexString(QStringLiteral("18B4ED"));
    // The range starts at 8 and runs for 4, so characters 8 to 11 take the second colour and
    // character 7 keeps the first.
    const auto hint =
        attributedStringWithString(QStringLiteral("如果二维码失效，点击刷新"), 16, Qt::black, blue, 8, 4);
    ASSERT_TRUE(hint);
    EXPECT_EQ(hint->attributesAt(7).color, QColor(Qt::black));
    EXPECT_EQ(hint->attributesAt(8).color, blue);
    EXPECT_EQ(hint->attributesAt(11).color, blue);
    // The font size comes from the second argument.
    EXPECT_EQ(hint->attributesAt(0).font->pixelSize(), 16);

    // A zero-length range leaves every character in the base colour.
    const auto plain = attributedStringWithString(QStringLiteral("点击刷新"), 16, Qt::black, blue, 0, 0);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(plain->attributesAt(i).color, QColor(Qt::black));
    }
}

}  // namespace
