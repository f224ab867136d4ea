// Text: sizing, wrapping in an area, Chinese through the fallback font, colour, the shared pages.
#include "engine/ui/Label.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/LabelPage.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TextRenderer.h"
#include "tests/unit/engine/render/RenderStage.h"

namespace engine::testing {
namespace {

// Judges by alpha alone, so the colour of the glyphs plays no part, and counts a pixel only above
// 128, which leaves out faint antialiased edges.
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
    // Two words and a space need more than twice the width of one word; 1.8 leaves slack for
    // rounding.
    EXPECT_GT(line->getContentSize().width, one.width * 1.8f);
    EXPECT_EQ(line->getString(), "Hello Hello");

    Label* boxed = Label::create("Hello", 20, {200, 100});
    EXPECT_EQ(boxed->getContentSize(), Size(200, 100));
    // A given area sets the content size only. The text size stays that of the glyphs, equal to
    // the label made without an area.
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
    // `reason` is a word the log line must contain, which shows which bound did the cutting.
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
        // gtest allows one stderr capture at a time, so this one has to end before the next turn
        // starts another.
        std::string log = ::testing::internal::GetCapturedStderr();
        EXPECT_GT(inkedPixels(glyphs), 0) << "what fits is still drawn";
        EXPECT_LE(glyphs.width(), Image::kMaxSide);
        EXPECT_LE(glyphs.height(), Image::kMaxSide);
        // One line is expected even when several bounds are passed: the tall text has 200,000
        // lines and also far more characters than the 30,000 of the last case.
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
        EXPECT_NE(log.find(c.reason), std::string::npos) << log;
    }
    ::testing::internal::CaptureStderr();
    // These are 600 characters in 100 lines and nothing is logged, while 300 lines of "a", also
    // 600 characters, were cut above: lines are bounded apart from characters.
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

    // Four lines: a, b, the empty one and c. The tolerance of 1 covers rounding of the line
    // height.
    Label* newlines = Label::create("a\nb\n\nc", 20);
    EXPECT_NEAR(newlines->getTextSize().height, single.height * 4, 1) << "an empty line keeps its height";

    Label* longWord = Label::create("unbreakable", 20, {30, 0});
    EXPECT_GT(longWord->getTextSize().width, 30) << "a word wider than the area keeps a line of its own";
    EXPECT_NEAR(longWord->getTextSize().height, single.height, 1);

    // Chinese breaks between characters without spaces.
    Size hanzi = Label::create("你好", 20)->getTextSize();
    // 1.2 times the width of two characters is too narrow for three, which need 1.5 times, so
    // eight characters make four lines.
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
    // The mixed text must be wider than its Latin part and one Chinese character together, so
    // dropping either script would fail here.
    EXPECT_GT(mixed.width(), latin + ni.width());
    // Two bytes that never occur in UTF-8, then "abc", then a three-byte character cut after two
    // bytes. The literal is split because a, b and c are hex digits and would otherwise join the
    // \xfe escape.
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
            // Dim reds at antialiased edges fall into neither count, so `other` rises only for
            // pixels that hold some green or blue.
            if (c.r > 200 && c.g < 10 && c.b < 10) ++red;
            if (c.g > 10 || c.b > 10) ++other;
        }
    }
    EXPECT_GT(red, 50);
    EXPECT_EQ(other, 0);
}

class LabelPageTest : public RenderStage {
protected:
    // The frame with the glyphs of `text` drawn from a texture of their own where `label` sits.
    Image ownTextureFrame(Label* label, const std::string& text) {
        // The glyphs are rendered unwrapped and untinted, so this matches only labels that have no
        // area and no text colour set.
        Sprite* own =
            Sprite::createWithTexture(Texture::create(renderText(text, int(label->getFontSize()), 0)));
        own->setPosition(label->getPosition());
        bool shown = label->isVisible();
        // Hidden so that the glyphs are not drawn twice. The visibility is put back and the sprite
        // removed, which leaves the scene as it was found.
        label->setVisible(false);
        scene->addChild(own);
        Image f = frame();
        own->removeFromParent();
        label->setVisible(shown);
        return f;
    }
};

// The sizes are compared first because this form of std::equal takes no end for `b` and would read
// past a shorter image.
bool samePixels(const Image& a, const Image& b) {
    return a.width() == b.width() && a.height() == b.height() &&
           std::equal(a.data(), a.data() + a.dataLength(), b.data());
}

TEST_F(LabelPageTest, LabelsShareAPageAndDrawAsFromTexturesOfTheirOwn) {
    Label* one = Label::create("1", 24);
    Label* two = Label::create("Two", 24);
    one->setPosition(12, 20);
    two->setPosition(40, 44);
    scene->addChild(one);
    scene->addChild(two);
    ASSERT_TRUE(one->getTexture() && two->getTexture());
    ASSERT_NE(one->getTexture()->getPage(), nullptr);
    EXPECT_EQ(one->getTexture()->getPage(), two->getTexture()->getPage());
    Image shared = frame();
    // The statistics belong to the last frame drawn, so they are read before any other frame()
    // call.
    EXPECT_EQ(context->getLastFrameStats().drawCalls, 1u) << "both labels in one draw";

    two->setVisible(false);
    // C++ does not fix which argument is evaluated first. Either order works, since
    // ownTextureFrame restores the scene before it returns.
    EXPECT_TRUE(samePixels(frame(), ownTextureFrame(one, "1")));
    two->setVisible(true);
    one->setVisible(false);
    EXPECT_TRUE(samePixels(frame(), ownTextureFrame(two, "Two")));

    // New text replaces the old on the page; the other label keeps its pixels.
    one->setVisible(true);
    // The new text is shorter than the old. Checking both labels afterwards would catch pixels
    // left over from "Two" as well as damage to the "1" that shares the page.
    two->setString("8");
    one->setVisible(false);
    EXPECT_TRUE(samePixels(frame(), ownTextureFrame(two, "8")));
    one->setVisible(true);
    two->setVisible(false);
    EXPECT_TRUE(samePixels(frame(), ownTextureFrame(one, "1")));
}

TEST_F(LabelPageTest, TextTooLargeForAPageHasATextureOfItsOwn) {
    Label* huge = Label::create(std::string(60, 'W'), 40);
    // Guards the premise: for text that fitted the page, the null page below would say nothing
    // about size.
    ASSERT_GT(huge->getTextSize().width, float(LabelPage::kWidth));
    ASSERT_TRUE(huge->getTexture());
    EXPECT_EQ(huge->getTexture()->getPage(), nullptr);
    // Anchored at its corner instead of its centre, the very wide label starts at its position, so
    // its first glyphs land inside the frame.
    huge->setAnchorPoint({0, 0});
    scene->addChild(huge);
    Image f = frame();
    EXPECT_GT(inkedPixels(f), 100) << "it still draws";
}

TEST_F(LabelTest, APageLivesWhileALabelIsOnIt) {
    // Labels from earlier work may wait in the pool and still hold a page; draining first makes
    // the counts below this test's own.
    AutoreleasePool::instance().drain();
    ASSERT_EQ(LabelPage::count(), 0u);
    RefPtr<Label> a = Label::create("a", 20), b = Label::create("b", 20);
    EXPECT_EQ(LabelPage::count(), 1u);
    // The pool still holds the reference from create(), so the label goes at the drain and not at
    // this reset.
    a.reset();
    AutoreleasePool::instance().drain();
    EXPECT_EQ(LabelPage::count(), 1u);
    // Emptying the text gives the slot back at once, with the label still alive and no drain
    // needed.
    b->setString("");
    EXPECT_EQ(LabelPage::count(), 0u) << "no glyphs, no slot";
}

// The page's shelves: space given back is taken again, by glyphs of the same size or, once free
// neighbours join, wider ones; empty shelves at the bottom go back whole.
TEST_F(LabelTest, APageReusesTheSpaceOfGlyphsThatWent) {
    RefPtr<LabelPage> page = engine::create<LabelPage>();
    ASSERT_TRUE(page);
    // A quarter of the page's width, so that a fifth slot finds no room beside the first four.
    const int w = LabelPage::kWidth / 4, h = 40;
    int xs[4], ys[4];
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(page->take(w, h, xs[i], ys[i]));
    EXPECT_EQ(xs[3], 3 * w);
    EXPECT_EQ(ys[3], 0) << "four fill one shelf";
    int x, y;
    ASSERT_TRUE(page->take(w, h, x, y));
    EXPECT_EQ(y, h) << "a fifth opens the next";
    // This was the only slot on the second shelf, so the steps below work with the first shelf
    // alone.
    page->giveBack(x, y, w);

    page->giveBack(xs[1], ys[1], w);
    // A slot 36 high fits a gap on the shelf of 40, so the height need not match exactly.
    ASSERT_TRUE(page->take(w, h - 4, x, y));
    EXPECT_EQ(x, xs[1]);
    EXPECT_EQ(y, 0) << "the freed slot, not a new shelf";
    // No height is passed: the slot that was 36 high returns as a gap of the shelf's full 40,
    // which the double-width take below depends on.
    page->giveBack(x, y, w);
    page->giveBack(xs[2], ys[2], w);
    ASSERT_TRUE(page->take(2 * w, h, x, y));
    EXPECT_EQ(x, xs[1]) << "freed neighbours join";
    // The one shelf uses 40 of the height and leaves kHeight - 40, so a request one higher is
    // refused.
    EXPECT_FALSE(page->take(w, LabelPage::kHeight - h + 1, x, y)) << "only what is below the shelf";
    page->giveBack(xs[0], ys[0], w);
    // Given back with the width it was taken with, 2 * w, starting where the second slot began.
    page->giveBack(xs[1], ys[1], 2 * w);
    page->giveBack(xs[3], ys[3], w);
    EXPECT_TRUE(page->take(LabelPage::kWidth, LabelPage::kHeight, x, y)) << "the empty page is whole again";
    EXPECT_FALSE(page->take(1, 1, x, y));
}

}  // namespace
}  // namespace engine::testing
