// Text: sizing, wrapping in an area, Chinese through the fallback font, colour.
#include "engine/ui/Label.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/TextRenderer.h"
#include "tests/unit/engine/render/RenderStage.h"

namespace engine::testing {
namespace {

int inkedPixels(const Image& glyphs) {
    int count = 0;
    for (int y = 0; y < glyphs.height(); ++y)
        for (int x = 0; x < glyphs.width(); ++x)
            count += glyphs.pixel(x, y).a > 128;
    return count;
}

// A stage, so that the labels made here are released when the test ends.
using LabelTest = Stage;

TEST_F(LabelTest, SizesToItsTextOrToItsArea) {
    Label* line = Label::create("Hello", 20);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->getAnchorPoint(), Vec2(0.5f, 0.5f));
    Size one = line->getContentSize();
    EXPECT_GT(one.width, 30);
    EXPECT_GT(one.height, 15);
    EXPECT_LT(one.height, 40);

    line->setString("Hello Hello");
    EXPECT_GT(line->getContentSize().width, one.width * 1.8f);
    EXPECT_EQ(line->getString(), "Hello Hello");

    Label* boxed = Label::create("Hello", 20, {200, 100});
    EXPECT_EQ(boxed->getContentSize(), Size(200, 100));
    EXPECT_EQ(boxed->getTextSize(), one);

    Label* empty = Label::create("", 20);
    EXPECT_EQ(empty->getContentSize(), Size(0, 0));
}

std::string repeated(const std::string& piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

TEST_F(LabelTest, OutsizedTextIsCutToALabelsBoundsWithOneLogLine) {
    struct Case {
        std::string what, text;
        int size;
        float wrap;
        std::string reason;
    } cases[] = {
        {"a wide line", std::string(3000, 'W'), 512, 0, "width"},
        {"tall text", repeated("a\n", 200000), 40, 0, "lines"},
        {"many short lines", repeated("a\n", 300), 8, 0, "lines"},
        {"wrapped words", repeated("word ", 5000), 20, 300, "characters"},
        {"a long text", std::string(30000, '.'), 8, 0, "characters"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ::testing::internal::CaptureStderr();
        Image glyphs = renderText(c.text, c.size, c.wrap);
        std::string log = ::testing::internal::GetCapturedStderr();
        EXPECT_GT(inkedPixels(glyphs), 0) << "what fits is still drawn";
        EXPECT_LE(glyphs.width(), Image::kMaxSide);
        EXPECT_LE(glyphs.height(), Image::kMaxSide);
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
        EXPECT_NE(log.find(c.reason), std::string::npos) << log;
    }
    ::testing::internal::CaptureStderr();
    Image fits = renderText(repeated("Hello\n", 100), 8, 0);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_GT(fits.height(), 0);
}

TEST_F(LabelTest, WrapsAtTheAreaWidth) {
    Size single = Label::create("one", 20)->getTextSize();
    Label* wrapped = Label::create("one two three four five", 20, {70, 0});
    EXPECT_EQ(wrapped->getContentSize().width, 70);
    EXPECT_LE(wrapped->getTextSize().width, 70);
    EXPECT_GE(wrapped->getTextSize().height, single.height * 3) << "at least three lines";
    EXPECT_EQ(wrapped->getContentSize().height, wrapped->getTextSize().height) << "height 0 takes the text's";

    Label* newlines = Label::create("a\nb\n\nc", 20);
    EXPECT_NEAR(newlines->getTextSize().height, single.height * 4, 1) << "an empty line keeps its height";

    Label* longWord = Label::create("unbreakable", 20, {30, 0});
    EXPECT_GT(longWord->getTextSize().width, 30) << "a word wider than the area keeps a line of its own";
    EXPECT_NEAR(longWord->getTextSize().height, single.height, 1);

    // Chinese breaks between characters without spaces.
    Size hanzi = Label::create("你好", 20)->getTextSize();
    Label* chinese = Label::create("你好你好你好你好", 20, {hanzi.width * 1.2f, 0});  // room for two
    EXPECT_NEAR(chinese->getTextSize().height, hanzi.height * 4, 1);
}

TEST_F(LabelTest, DrawsChineseWithTheFallbackFont) {
    ASSERT_GE(FontLibrary::instance().files().size(), 2u) << "DejaVu Sans and a CJK font";
    Image ni = renderText("你", 24, 0), hao = renderText("好", 24, 0);
    ASSERT_FALSE(ni.empty());
    // DejaVu has neither glyph; on its own it would draw the same missing-glyph box for both.
    std::vector<uint8_t> niPixels(ni.data(), ni.data() + ni.dataLength());
    std::vector<uint8_t> haoPixels(hao.data(), hao.data() + hao.dataLength());
    EXPECT_NE(niPixels, haoPixels);
    EXPECT_GT(inkedPixels(ni), 40);

    int latin = renderText("Hi", 24, 0).width();
    Image mixed = renderText("Hi你好", 24, 0);
    EXPECT_GT(mixed.width(), latin + ni.width());
    EXPECT_FALSE(renderText("\xff\xfe"
                            "abc\xe4\xbd",
                            24, 0)
                     .empty())
        << "malformed UTF-8 still draws";
}

using LabelDrawTest = RenderStage;

TEST_F(LabelDrawTest, TintsGlyphsWithTheTextColour) {
    Label* label = Label::create("HH", 40);
    label->setTextColor(Color3B{255, 0, 0});
    label->setPosition(32, 32);
    scene->addChild(label);
    Image f = frame();
    int red = 0, other = 0;
    for (int y = 0; y < f.height(); ++y) {
        for (int x = 0; x < f.width(); ++x) {
            Color4B c = f.pixel(x, y);
            if (c.r > 200 && c.g < 10 && c.b < 10) ++red;
            if (c.g > 10 || c.b > 10) ++other;
        }
    }
    EXPECT_GT(red, 50);
    EXPECT_EQ(other, 0);
}

}  // namespace
}  // namespace engine::testing
