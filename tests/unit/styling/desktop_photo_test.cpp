// A photo taken with the desktop's stand-in for the host: drawn every frame as the window does, the
// picture becomes a PNG at a fresh path under the user's pictures folder, and the notice says where.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/layers/UiLayer.h"
#include "app/screens/ScreenManager.h"
#include "engine/core/Scene.h"
#include "engine/render/Image.h"
#include "engine/render/RenderContext.h"
#include "hosts/desktop/DesktopHostChannel.h"
#include "hosts/driver/NodeFacts.h"
#include "state/DataManager.h"
#include "styling/PrintScreenManager.h"
#include "styling/PrintScreenView.h"
#include "tests/unit/app/GameFixture.h"

using namespace engine;
using namespace game::testing;

namespace {

// Joins a headless 1080 × 1920 render context to the desktop host channel, so that a saved photo
// takes the whole way from drawn frame to file. Channel, environment variable and play state are
// shared by the process and are put back afterwards.
class DesktopPhoto : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        UiLayer::getInstance()->removeAllChildren();
        context = RenderContext::create({1080, 1920, true, "test", false});
        ASSERT_TRUE(context) << "no headless render context";
        pictures = dataFolder / "Pictures";
        std::filesystem::create_directories(pictures);
        const char* before = std::getenv("XDG_PICTURES_DIR");
        // Copied into a string at once, because the setenv below may invalidate the pointer that
        // getenv returned.
        if (before) savedPictures = before;
        setenv("XDG_PICTURES_DIR", pictures.c_str(), 1);
        HostChannel::install(std::make_unique<hosts::DesktopHostChannel>(
            hosts::DesktopHostSettings{"50", {}, "", "C", {}, {}, false, "", ""}));
    }
    // The context goes last, so that whatever the base fixture releases still finds it there.
    void TearDown() override {
        if (savedPictures)
            setenv("XDG_PICTURES_DIR", savedPictures->c_str(), 1);
        else
            unsetenv("XDG_PICTURES_DIR");
        GameFixture::TearDown();
        HostChannel::install(nullptr);
        // The stand-in's banner loaded meanwhile; the play state outlives the test.
        DataManager::getInstance()->setBannerSuccess(false);
        DataManager::getInstance()->setBannerVisible(false);
        context.reset();
    }
    // The window's loop: every frame is drawn.
    void windowSeconds(double s) {
        // Adding 0.5 rounds to the nearest frame instead of cutting off: 0.5 seconds gives
        // int(30.5), which is 30 frames.
        for (int i = 0, n = int(s * 60 + 0.5); i < n; ++i) {
            director()->stepFrame(1.0 / 60);
            context->renderFrame();
        }
    }
    // Gives the first text found among the notice's children, or an empty string when no notice is
    // up or none of them has text.
    std::string notice() const {
        Node* shown = director()->getRunningScene()->getChildByName("host_notice");
        if (!shown) return "";
        for (Node* child : shown->getChildren())
            if (auto text = hosts::textOf(*child)) return *text;
        return "";
    }

    std::unique_ptr<RenderContext> context;
    std::filesystem::path pictures;
    // Empty means that the variable was not set at all, which TearDown answers with unsetenv and
    // not with an empty value.
    std::optional<std::string> savedPictures;
};

}  // namespace

TEST_F(DesktopPhoto, TheSavedPhotoIsAPngOfTheWindowUnderThePicturesFolderAndTheNoticeSaysWhere) {
    ScreenManager::getInstance()->changeScene(SCENE_SHOW, false);
    windowSeconds(0.5);
    ASSERT_TRUE(PrintScreenView::open());
    windowSeconds(0.5);
    PrintScreenManager::getInstance()->savePrintScreen();
    windowSeconds(0.5);

    std::vector<std::filesystem::path> written;
    for (const auto& entry : std::filesystem::directory_iterator(pictures / "Quiltora"))
        written.push_back(entry.path());
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0].extension(), ".png");
    // rfind from position 0 can match only at the very start, so a result of 0 means that the name
    // begins with the prefix.
    EXPECT_EQ(written[0].filename().string().rfind("quiltora-", 0), 0u);
    Image photo;
    ASSERT_TRUE(Image::loadFile(written[0].string(), photo));
    EXPECT_EQ(photo.width(), 1080);
    EXPECT_EQ(photo.height(), 1920);
    EXPECT_EQ(photo.pixel(540, 960).a, 255);
    EXPECT_EQ(notice(), "Photo saved: " + written[0].string());

    // The notice, however long the path, lies inside the window with a margin and on none of the
    // pop-up's buttons.
    auto worldBox = [](Node* node) {
        // World coordinates make nodes under different parents comparable. Taking the smaller
        // corner and the absolute difference keeps the size positive for a mirrored node: corners
        // at x 300 and 200 give a box from 200 with width 100.
        Size size = node->getContentSize();
        Vec2 low = node->convertToWorldSpace({0, 0}),
             high = node->convertToWorldSpace({size.width, size.height});
        return Rect{std::min(low.x, high.x), std::min(low.y, high.y), std::abs(high.x - low.x),
                    std::abs(high.y - low.y)};
    };
    Rect box = worldBox(director()->getRunningScene()->getChildByName("host_notice"));
    // With a margin of 8 the box has to lie within 8 to 1072 across and 8 to 1912 up.
    EXPECT_GE(box.minX(), 8);
    EXPECT_GE(box.minY(), 8);
    EXPECT_LE(box.maxX(), 1080 - 8);
    EXPECT_LE(box.maxY(), 1920 - 8);
    PrintScreenView* popup = PrintScreenView::getOpen();
    ASSERT_NE(popup, nullptr);
    for (const char* name : {"close", "email", "photo"}) {
        Node* button = popup->getUINode()->findDescendantByName(name);
        ASSERT_NE(button, nullptr) << name;
        EXPECT_FALSE(worldBox(button).intersectsRect(box)) << name;
    }
}
