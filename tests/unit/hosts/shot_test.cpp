// Shots and drawing on demand, through a real offscreen render context.
#include <gtest/gtest.h>

#include "DriverStage.h"
#include "engine/render/Image.h"
#include "engine/render/RenderContext.h"
#include "engine/ui/Sprite.h"
#include "hosts/headless/OffscreenDisplay.h"

using hosts::testing::DriverStage;
using hosts::testing::TempFolder;

namespace {
// Scripts take pictures of a 64x32 window whose left half is red, and the tests read the PNG files
// back or let `expect picture` measure them. The display is built on the render context, so the
// fixture creates the context first and destroys it last, after the stage and the display. Passing
// the display to `runScript` is what makes shots possible; without it a `shot` line fails.
class Shots : public DriverStage {
protected:
    void SetUp() override {
        DriverStage::SetUp();
        render = engine::RenderContext::create({64, 32, true, "test", false});
        ASSERT_TRUE(render);
        display.emplace(*render);
        // Only the path is made here. Neither folder exists yet, so a shot has to create both
        // levels itself.
        shotsFolder = (folder.path() / "shots" / "deeper").string();
        // A red block over the left half of the window.
        engine::Image red(32, 32);
        red.fill({255, 0, 0, 255});
        auto* block = engine::Sprite::createWithTexture(engine::Texture::create(red, "red.png"));
        block->setAnchorPoint({0, 0});
        scene->addChild(block);
    }
    void TearDown() override {
        DriverStage::TearDown();
        display.reset();
        render.reset();
    }

    std::unique_ptr<engine::RenderContext> render;
    std::optional<hosts::OffscreenDisplay> display;
    TempFolder folder;
};
}  // namespace

TEST_F(Shots, AShotIsAPngOfTheWindowInTheShotsFolder) {
    // One name comes without an extension and one with it; both must end in a single ".png".
    ASSERT_TRUE(runScript("wait 1\nshot first\nshot second.png\n", &*display)) << output;
    engine::Image picture;
    ASSERT_TRUE(engine::Image::loadFile(shotsFolder + "/first.png", picture));
    EXPECT_EQ(picture.width(), 64);
    EXPECT_EQ(picture.height(), 32);
    EXPECT_EQ(picture.pixel(10, 10), (engine::Color4B{255, 0, 0, 255}));
    EXPECT_EQ(picture.pixel(50, 10), (engine::Color4B{0, 0, 0, 255}));
    EXPECT_TRUE(std::filesystem::exists(shotsFolder + "/second.png"));
    // The wait is 60 frames and each of the two shots runs one more: 60 + 2 = 62.
    EXPECT_EQ(director()->getFrameCount(), 62u);
}

TEST_F(Shots, NothingIsDrawnUntilAPictureIsNeeded) {
    ASSERT_TRUE(runScript("wait 1\n", &*display)) << output;
    // Sixty frames have run, yet the red block was never drawn, as no one asked for a picture.
    EXPECT_EQ(render->getLastFrameStats().quads, 0u);
    bool drawnFrame = false;
    // A waiting callback counts as a need for a picture, so the next frame is drawn with its one
    // quad, the red block.
    render->renderer().runWithNextFrame([&](bool drawn) { drawnFrame = drawn; });
    ASSERT_TRUE(runScript("wait 0.05\n", &*display)) << output;
    EXPECT_TRUE(drawnFrame);
    EXPECT_EQ(render->getLastFrameStats().quads, 1u);
}

TEST_F(Shots, ShotsNeedAPlainNameAndADisplay) {
    std::string why;
    // The driver is called directly here, because a script line could not carry an empty name or a
    // tab inside a word.
    hosts::ScriptDriver driver(out, shotsFolder, &*display);
    for (const char* name : {"a/b", "..", ".hidden", "", "back\\slash", "tab\tname"}) {
        EXPECT_FALSE(driver.saveShot(name, why)) << name;
        EXPECT_FALSE(hosts::shotFileName(name)) << name;
    }
    // Bad names are refused before the folder is created, so a rejected shot leaves nothing on the
    // disk.
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "shots"));
    EXPECT_FALSE(runScript("shot screen\n"));  // no display
    EXPECT_NE(output.find("ERROR line 1: shot screen (there is no display to take pictures from)"),
              std::string::npos);
}

TEST_F(Shots, AShotCanLeaveNodesOutForThatPictureOnly) {
    auto* blue = engine::Sprite::createWithTexture(engine::Texture::create(
        [] {
            engine::Image image(16, 16);
            image.fill({0, 0, 255, 255});
            return image;
        }(),
        "blue.png"));
    blue->setName("blue");
    blue->setPosition(48, 16);
    scene->addChild(blue);
    auto* hidden = box(scene, "hidden", {8, 8});
    hidden->setVisible(false);
    // In the second line the first `without` is the file's name and the next one is the keyword.
    // The two `expect` lines check that each node gets back the visibility it had: `blue` is shown
    // again, but `hidden`, which was already invisible, must not be switched on.
    ASSERT_TRUE(
        runScript("shot with\nshot without without blue hidden\nexpect blue visible == true\n"
                  "expect hidden visible == false\n",
                  &*display))
        << output;
    engine::Image with, without;
    ASSERT_TRUE(engine::Image::loadFile(shotsFolder + "/with.png", with));
    ASSERT_TRUE(engine::Image::loadFile(shotsFolder + "/without.png", without));
    EXPECT_EQ(with.pixel(48, 16), (engine::Color4B{0, 0, 255, 255}));
    EXPECT_EQ(without.pixel(48, 16), (engine::Color4B{0, 0, 0, 255}));
    // The red block was not named, so it has to stay in the picture that leaves `blue` out.
    EXPECT_EQ(without.pixel(10, 10), (engine::Color4B{255, 0, 0, 255}));

    // A node that is not there stops the script; a malformed line stops it before anything runs.
    EXPECT_FALSE(runScript("shot third without nothing\n", &*display));
    EXPECT_NE(output.find("ERROR line 1: shot third without nothing"), std::string::npos) << output;
    EXPECT_FALSE(std::filesystem::exists(shotsFolder + "/third.png"));
    for (const char* line : {"shot a without\n", "shot a with blue\n", "shot\n"}) {
        EXPECT_FALSE(runScript(line, &*display)) << line;
        EXPECT_NE(output.find("usage: shot NAME [without PATH...]"), std::string::npos) << output;
    }
}

TEST_F(Shots, PicturesInTheShotsFolderAreMeasuredAndCompared) {
    engine::Image stripe(64, 32);
    stripe.fill({0, 0, 0, 255});
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            stripe.setPixel(x, y, {254, 1, 2, 255});  // within rounding of the red block
    // These pictures are saved before any shot has run, so the folder must be made by hand.
    std::filesystem::create_directories(shotsFolder);
    ASSERT_TRUE(stripe.savePng(shotsFolder + "/close.png"));
    // The stripe is off from the red block by at most 2 in a channel, which counts as equal. These
    // two pixels are off by 200 and by 3 from the black background, so a difference of 3 is
    // already counted and the result is 2.
    stripe.setPixel(40, 5, {200, 0, 0, 255});
    stripe.setPixel(41, 5, {0, 0, 3, 255});
    ASSERT_TRUE(stripe.savePng(shotsFolder + "/two-off.png"));
    ASSERT_TRUE(engine::Image(8, 8).savePng(shotsFolder + "/small.png"));
    EXPECT_TRUE(
        runScript("shot window\n"
                  "expect picture window.png width == 64\n"
                  "expect picture window height == 32\n"
                  "expect picture window differs close.png == 0\n"
                  "expect picture window differs two-off.png == 2\n"
                  "expect picture nothing.png exists == false\n"
                  "expect picture window exists == true\n",
                  &*display))
        << output;
    // Both lines are reported, so a failed expectation does not stop the script as an ERROR does.
    // A comparison that cannot be made has no value, and so does not equal 0.
    EXPECT_FALSE(
        runScript("expect picture window differs small.png == 0\n"
                  "expect picture nothing.png width == 64\n",
                  &*display));
    EXPECT_NE(
        output.find("FAIL line 1: expect picture window differs small.png == 0 (seen (none: the pictures' "
                    "sizes differ))"),
        std::string::npos)
        << output;
    EXPECT_NE(output.find("FAIL line 2: expect picture nothing.png width == 64 (seen (none: cannot read"),
              std::string::npos)
        << output;
    EXPECT_FALSE(runScript("expect picture window depth == 1\n", &*display));
    EXPECT_NE(output.find("usage: expect picture NAME"), std::string::npos) << output;
}
