// `expect saveface`: a script reads the saved make-up face's pixels by window point, y up, through a
// real offscreen render context.
#include <gtest/gtest.h>

#include "DriverStage.h"
#include "engine/render/Image.h"
#include "engine/render/RenderCanvas.h"
#include "engine/render/RenderContext.h"
#include "engine/ui/Sprite.h"
#include "hosts/GameSubjects.h"
#include "state/DataManager.h"

using hosts::testing::DriverStage;

namespace {
// Scripts read single colour channels of the saved face, first with no face set and then with one
// painted by hand. The fixture makes a 64x32 offscreen context, registers the subjects and empties
// the face held by the `DataManager` singleton, which would otherwise carry over between tests. On
// the way out the face is dropped and the stage torn down before the context goes, since the
// canvas was made under it.
class SavedFaceSubject : public DriverStage {
protected:
    void SetUp() override {
        DriverStage::SetUp();
        render = engine::RenderContext::create({64, 32, true, "test", false});
        ASSERT_TRUE(render);
        hosts::registerGameSubjects();
        DataManager::getInstance()->setSaveFace(nullptr);
    }
    void TearDown() override {
        DataManager::getInstance()->setSaveFace(nullptr);
        DriverStage::TearDown();
        render.reset();
    }
    std::unique_ptr<engine::RenderContext> render;
};
}  // namespace

TEST_F(SavedFaceSubject, ReadsEachChannelUnderAWindowPointAndNothingWithoutAFace) {
    // The expected alpha is 0 on purpose: if a missing face were read as a transparent pixel, this
    // line would pass.
    EXPECT_FALSE(runScript("expect saveface 5 5 a == 0\n"));
    EXPECT_NE(output.find("no saved face"), std::string::npos) << output;

    // A face whose bottom-left quarter is orange: the window's y runs up, the picture's rows down.
    engine::Image orange(32, 16);
    orange.fill({250, 120, 40, 255});
    auto* patch = engine::Sprite::createWithTexture(engine::Texture::create(orange, "orange.png"));
    patch->setAnchorPoint({0, 0});
    scene->addChild(patch);
    engine::RenderCanvas* face = engine::RenderCanvas::create(64, 32);
    ASSERT_TRUE(face);
    face->drawNode(patch);
    DataManager::getInstance()->setSaveFace(face);
    // The patch covers x 0 to 31 and y 0 to 15. Window y 5 is picture row 31 - 5 = 26, so a
    // reading without the flip would land in the empty top half. The point 31.5, 15 still falls in
    // the last orange column, 31, while y 20 and x 40 lie just past the patch.
    EXPECT_TRUE(
        runScript("expect saveface 5 5 r == 250\n"
                  "expect saveface 31.5 15 g == 120\n"
                  "expect saveface 0 0 b == 40\n"
                  "expect saveface 5 5 a == 255\n"
                  "expect saveface 5 20 a == 0\n"
                  "expect saveface 40 5 a == 0\n"))
        << output;
    // Columns run from 0 to 63, so x 64 is the first one outside.
    EXPECT_FALSE(runScript("expect saveface 64 5 a == 0\n"));
    EXPECT_NE(output.find("outside the saved face"), std::string::npos) << output;

    for (const char* line : {"expect saveface 5 5 == 0\n", "expect saveface 5 5 q == 0\n",
                             "expect saveface x 5 r == 0\n", "expect saveface 5 5 rg == 0\n"}) {
        EXPECT_FALSE(runScript(line)) << line;
        EXPECT_NE(output.find("usage: expect saveface"), std::string::npos) << line << output;
    }
}
