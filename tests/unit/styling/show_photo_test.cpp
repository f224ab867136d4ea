// The show stage and the photo on the virtual clock with a headless renderer: what the stage shows,
// the picture in its frame, and what is written and asked of the host when the path or the writing
// fails. The driver scripts in tests/e2e play the stage and compare the written photo with the window.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/layers/EffectLayer.h"
#include "app/layers/MainLayer.h"
#include "app/layers/UiLayer.h"
#include "app/screens/ScreenManager.h"
#include "engine/render/Image.h"
#include "engine/render/RenderCanvas.h"
#include "engine/render/RenderContext.h"
#include "engine/ui/Sprite.h"
#include "state/DataManager.h"
#include "styling/PrintScreenManager.h"
#include "styling/PrintScreenView.h"
#include "styling/ShowView.h"
#include "tests/unit/app/GameFixture.h"
#include "tests/unit/services/BridgeStandIns.h"

using namespace engine;
using namespace game::testing;
using services_test::ScriptedHost;

namespace {

// Runs the game against a headless 1080 × 1920 render context and a scripted host. The host's
// `methods` say which calls it offers and its `answers` what it returns, so a test plays a
// different device by changing either before a press. By default the host offers all three calls
// and names a photo path in the test's own data folder.
class ShowAndPhoto : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        UiLayer::getInstance()->removeAllChildren();  // the layers live for the whole test run
        RenderContextOptions options;
        options.width = 1080;
        options.height = 1920;
        options.headless = true;
        context = RenderContext::create(options);
        // A failure here leaves SetUp at once. Googletest then skips the test body but still runs
        // TearDown, which therefore must not use `host`: it would still be null.
        ASSERT_TRUE(context) << "no headless render context";
        host = ScriptedHost::install();
        host->methods = {"getSDPictures", "savePrintScreen", "sendEmailPrintScreen"};
        photo = dataFolder / "photo.png";
        host->answers["getSDPictures"] = photo.string();
    }
    // The game is torn down first, while the host channel and the render context are still in
    // place. The context goes last.
    void TearDown() override {
        GameFixture::TearDown();
        HostChannel::install(nullptr);
        context.reset();
    }
    // Frames as the headless host draws them: only when work waits for a drawn frame.
    void drawnSeconds(double s) {
        // Adding 0.5 rounds to the nearest frame, so a product that falls a hair under a whole
        // number loses no frame: 0.2 s gives 12 frames and 1 s gives 60.
        for (int i = 0, n = int(s * 60 + 0.5); i < n; ++i) {
            director()->stepFrame(1.0 / 60);
            // Writing a photo depends on a drawn frame, so tests that expect a file must pass time
            // here. The plain `frames()` leaves such work waiting, which the late-write test
            // relies on.
            if (context->hasPendingFrameWork()) context->renderFrame();
        }
    }
    // Gives null when the main layer holds something other than the show stage, so callers assert
    // on the result before using it.
    ShowView* showStage() {
        ScreenManager::getInstance()->changeScene(SCENE_SHOW, false);
        frames(2);
        return dynamic_cast<ShowView*>(MainLayer::getInstance()->getUINode());
    }
    static Node* stageNode(ShowView* stage, const std::string& name) {
        return stage->getUINode()->findDescendantByName(name);
    }
    static PrintScreenManager* photos() { return PrintScreenManager::getInstance(); }

    std::unique_ptr<RenderContext> context;
    ScriptedHost* host = nullptr;
    std::filesystem::path photo;
};

// A null node, a node that is no sprite and a sprite without a texture all give an empty string,
// so a wrong layer fails the comparison with a readable message instead of crashing the run.
std::string pictureOf(Node* node) {
    auto* sprite = dynamic_cast<Sprite*>(node);
    return sprite && sprite->getTexture() ? sprite->getTexture()->getName() : "";
}

}  // namespace

TEST_F(ShowAndPhoto, TheStageShowsTheChosenToyTheSavedFaceAndEveryDressLayer) {
    DataManager* data = DataManager::getInstance();
    // The choice has to be made before the dress-up screen opens. The same number later decides
    // which of the four places on the stage is filled.
    data->setSelectDoll(3);
    ScreenManager::getInstance()->changeScene(SCENE_DOLL_DRESSUP, false);
    frames(2);
    ScreenManager::getInstance()->changeScene(SCENE_MAP, false);  // saves the dressed toy
    ASSERT_TRUE(data->getSaveDoll());
    RefPtr<RenderCanvas> face(RenderCanvas::create(1080, 1920));
    // The content size is set apart from the 1080 × 1920 pixels because the stage's scaling goes
    // by it: a width of 384 is brought to 192, which is the 0.5 checked below.
    face->setContentSize({384, 280});
    data->setSaveFace(face.get());
    data->setDressTouFa(7);
    data->setDressLianYiQun(2);
    data->setDressXieZi(4);
    data->setDressErHuan(3);
    data->setDressXiangLian(5);
    // Clears what the earlier screens played, so the single start of hecai.mp3 counted below
    // belongs to the stage.
    audio()->resetCounts();

    ShowView* stage = showStage();
    ASSERT_TRUE(stage);
    // Only "wawa3" may be visible and filled, as doll 3 was chosen. The other three places must be
    // both hidden and empty, so a toy left in a hidden place fails too.
    for (int n = 1; n <= 4; ++n) {
        Node* place = stage->getUINode()->findDescendantByName("wawa" + std::to_string(n));
        ASSERT_TRUE(place);
        EXPECT_EQ(place->isVisible(), n == 3) << n;
        ASSERT_EQ(place->getChildrenCount(), n == 3 ? 1u : 0u) << n;
        if (n == 3) {
            // Comparing texture pointers shows that the stage draws the saved toy itself and not
            // another picture that looks like it.
            EXPECT_EQ(dynamic_cast<Sprite*>(place->getChildren()[0])->getTexture(),
                      data->getSaveDoll()->getTexture());
        }
    }
    Node* faceNode = stageNode(stage, "face");
    ASSERT_EQ(faceNode->getChildrenCount(), 1u);
    EXPECT_EQ(faceNode->getChildren()[0], face.get());
    EXPECT_NEAR(face->getScaleX(), 192.0f / 384, 1e-4);
    // Node name and picture name don't always match: "lianyiqun" shows a "wj_yifu" picture. The
    // one hair number, 7, fills two nodes, "toufa" and "toufahou". With dress 2 the full name
    // becomes wj_5/wj_zhuangban/wj_yifu2.png.
    const std::pair<const char*, const char*> layers[] = {
        {"toufa", "wj_toufa7"}, {"toufahou", "wj_toufahou7"}, {"lianyiqun", "wj_yifu2"},
        {"xiezi", "wj_xiezi4"}, {"erhuan", "wj_erhuan3"},     {"xianglian", "wj_xianglian5"}};
    for (auto [node, picture] : layers) {
        Node* layer = stageNode(stage, node);
        ASSERT_EQ(layer->getChildrenCount(), 1u) << node;
        EXPECT_EQ(pictureOf(layer->getChildren()[0]), std::string("wj_5/wj_zhuangban/") + picture + ".png");
    }
    EXPECT_EQ(audio()->getEffectStarts("hecai.mp3"), 1);
    // The camera rocks.
    Node* camera = stageNode(stage, "xiangji");
    seconds(0.25);
    // Two samples a quarter of a second apart need only differ. The test fixes neither the angle
    // nor the speed, but a change of period that made both samples equal would fail it.
    float before = camera->getRotation();
    seconds(0.25);
    EXPECT_NE(camera->getRotation(), before);
}

TEST_F(ShowAndPhoto, ThePictureFillsTheFrameAndTheButtonsStayRound) {
    ASSERT_TRUE(showStage());
    ASSERT_TRUE(PrintScreenView::open());
    // Opening is refused while a pop-up is up, and the refusal must not add a second one to the UI
    // layer, as the child count below confirms.
    EXPECT_FALSE(PrintScreenView::open());
    PrintScreenView* popup = PrintScreenView::getOpen();
    ASSERT_TRUE(popup);
    EXPECT_EQ(UiLayer::getInstance()->getChildrenCount(), 1u);
    Node* frame = popup->getUINode();
    Node* holder = frame->findDescendantByName("png");
    ASSERT_EQ(holder->getChildrenCount(), 1u);
    auto* picture = dynamic_cast<RenderCanvas*>(holder->getChildren()[0]);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->getPixelWidth(), 1080);
    EXPECT_EQ(picture->getPixelHeight(), 1920);
    // The picture's corners on the window are the opening's.
    Node* core = frame->findDescendantByName("core");
    Size opening = core->getContentSize();
    Vec2 low = core->convertToWorldSpace({0, 0}),
         high = core->convertToWorldSpace({opening.width, opening.height});
    // The canvas has its origin in the middle, so its corners lie half a size away: 1080 / 2 = 540
    // and 1920 / 2 = 960. Taking both corners to window points checks place and scale together.
    Vec2 shownLow = picture->convertToWorldSpace({-540, -960}),
         shownHigh = picture->convertToWorldSpace({540, 960});
    EXPECT_NEAR(shownLow.x, low.x, 0.5);
    EXPECT_NEAR(shownLow.y, low.y, 0.5);
    EXPECT_NEAR(shownHigh.x, high.x, 0.5);
    EXPECT_NEAR(shownHigh.y, high.y, 0.5);
    // The opening has the window's shape, so the picture in it is not distorted.
    EXPECT_NEAR((high.x - low.x) / (high.y - low.y), 1080.0 / 1920, 1e-3);
    // The frame is stretched to the window; its buttons are not.
    ScreenManager* metrics = ScreenManager::getInstance();
    for (const char* name : {"close", "email", "photo"}) {
        // Comparing the scales on screen, with those of the parents included, shows that each
        // button makes up for the uneven stretch of the frame around it.
        Node* button = frame->findDescendantByName(name);
        EXPECT_NEAR(metrics->getScreenNodeScaleX(button), metrics->getScreenNodeScaleY(button), 1e-4) << name;
    }
    // The flash is over after 0.2 s, and the effect layer with it until the pop-up closes.
    Node* effects = EffectLayer::getInstance();
    seconds(0.3);
    EXPECT_FALSE(effects->isVisible());
    UiLayer::getInstance()->removeHideBannerUI(popup);
    EXPECT_TRUE(effects->isVisible());
}

TEST_F(ShowAndPhoto, OnePictureServesEveryPopupAndHangsOnlyInTheOpenOne) {
    ASSERT_TRUE(showStage());
    PrintScreenView::open();
    // The extra reference keeps the first pop-up alive after it is closed, so its holder can still
    // be looked into at the end.
    RefPtr<PrintScreenView> first(PrintScreenView::getOpen());
    Node* picture = first->getUINode()->findDescendantByName("png")->getChildren()[0];
    UiLayer::getInstance()->removeHideBannerUI(first.get());
    PrintScreenView::open();
    Node* holder = PrintScreenView::getOpen()->getUINode()->findDescendantByName("png");
    ASSERT_EQ(holder->getChildrenCount(), 1u);
    // The same node must come back, not an equal copy. Since a node has one parent at a time, the
    // closed pop-up's holder has to be empty.
    EXPECT_EQ(holder->getChildren()[0], picture);
    EXPECT_EQ(first->getUINode()->findDescendantByName("png")->getChildrenCount(), 0u);
}

TEST_F(ShowAndPhoto, AnEmptyPathWritesNothingAndAsksTheHostNothing) {
    host->answers["getSDPictures"] = "";
    ASSERT_TRUE(showStage());
    PrintScreenView::open();
    photos()->savePrintScreen();
    photos()->sendEmailPrintScreen();
    // A full second is well past the delay before a host call, so a late write or call would have
    // shown up by now.
    drawnSeconds(1);
    EXPECT_FALSE(photos()->getIsSaved());
    EXPECT_EQ(host->count("getSDPictures"), 2);  // each press asks again
    EXPECT_EQ(host->count("savePrintScreen"), 0);
    EXPECT_EQ(host->count("sendEmailPrintScreen"), 0);
    EXPECT_FALSE(std::filesystem::exists(photo));
}

TEST_F(ShowAndPhoto, AHostWithoutThePathMethodIsAskedNothingElse) {
    // Unlike an empty answer, the method is now absent altogether. The save must stop there too,
    // without going on to the host's own save call.
    host->methods.erase("getSDPictures");
    ASSERT_TRUE(showStage());
    PrintScreenView::open();
    photos()->savePrintScreen();
    drawnSeconds(1);
    EXPECT_FALSE(photos()->getIsSaved());
    EXPECT_EQ(host->count("savePrintScreen"), 0);
    EXPECT_FALSE(std::filesystem::exists(photo));
}

TEST_F(ShowAndPhoto, AFailedWriteAsksTheHostNothingAndTheNextPressWritesAgain) {
    ASSERT_TRUE(showStage());
    PrintScreenView::open();
    // The parent folder doesn't exist, so the path is accepted but the file can't be created. This
    // reaches the failure in the write itself, not the one for an empty path.
    host->answers["getSDPictures"] = (dataFolder / "no-such-folder" / "photo.png").string();
    Node* frame = PrintScreenView::getOpen()->getUINode();
    Node* photoButton = frame->findDescendantByName("photo");
    Node* emailButton = frame->findDescendantByName("email");
    photos()->savePrintScreen();
    // Pressed while the save is still under way, so both requests hang on one write and its
    // failure has to reach both buttons.
    photos()->sendEmailPrintScreen();
    drawnSeconds(1);
    EXPECT_EQ(host->count("savePrintScreen"), 0);
    EXPECT_EQ(host->count("sendEmailPrintScreen"), 0);
    EXPECT_FALSE(photos()->getIsSaved());
    // The player sees that neither button worked.
    EXPECT_EQ(photoButton->getOpacity(), PrintScreenView::kFailedOpacity);
    EXPECT_EQ(emailButton->getOpacity(), PrintScreenView::kFailedOpacity);

    host->answers["getSDPictures"] = photo.string();
    photos()->savePrintScreen();
    drawnSeconds(0.2);
    EXPECT_EQ(host->count("savePrintScreen"), 0);  // 0.3 s after the press
    drawnSeconds(0.2);
    // Three presses but two questions: the save and the email before the failure shared one, and
    // the press after it asked anew. A path that failed is thus not kept.
    EXPECT_EQ(host->count("getSDPictures"), 2);
    EXPECT_EQ(host->count("savePrintScreen"), 1);
    // The new press also takes back the faded look, on the email button as well, although only the
    // save was repeated.
    EXPECT_EQ(photoButton->getOpacity(), 255);
    EXPECT_EQ(emailButton->getOpacity(), 255);
    Image written;
    // Loading the file proves that it is a whole, readable picture of the window's size, which its
    // mere existence would not.
    ASSERT_TRUE(Image::loadFile(photo.string(), written));
    EXPECT_EQ(written.width(), 1080);
    EXPECT_EQ(written.height(), 1920);
}

// A link planted under the photo's name, dangling or to a file of the user's: the photo takes the
// link's place, and nothing is written where it pointed.
TEST_F(ShowAndPhoto, APhotoReplacesALinkAtItsNameAndDoesNotWriteThroughIt) {
    ASSERT_TRUE(showStage());
    std::filesystem::path outside = dataFolder / "outside";
    std::filesystem::create_directories(outside);
    for (bool dangling : {true, false}) {
        SCOPED_TRACE(dangling ? "a dangling link" : "a link to the user's file");
        std::filesystem::path target = outside / (dangling ? "nowhere.png" : "mine.png");
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the link is made and its size can be trusted later.
        if (!dangling) std::ofstream(target) << "the user's file";
        // Clears the name for the new link, since making one fails where something already exists.
        // In the second round this removes the photo written in the first; in the first there is
        // nothing to remove, which is no error.
        std::filesystem::remove(photo);
        std::filesystem::create_symlink(target, photo);
        PrintScreenView::open();
        photos()->savePrintScreen();
        drawnSeconds(1);
        // The host's count runs on through both rounds, hence 1 after the first and 2 after the
        // second.
        EXPECT_EQ(host->count("savePrintScreen"), dangling ? 1 : 2);
        EXPECT_FALSE(std::filesystem::is_symlink(photo));
        Image written;
        EXPECT_TRUE(Image::loadFile(photo.string(), written));
        // The dangling target must still be missing, and the user's file must still be there with
        // its 15 bytes.
        EXPECT_EQ(std::filesystem::exists(target), !dangling);
        if (!dangling) {
            EXPECT_EQ(std::filesystem::file_size(target), std::string("the user's file").size());
        }
        // Closes the pop-up, as the next round's `open()` would be refused while this one is up.
        UiLayer::getInstance()->removeAllChildren();
    }
}

TEST_F(ShowAndPhoto, AHostCallWaitsForAWriteThatIsLate) {
    ASSERT_TRUE(showStage());
    PrintScreenView::open();
    // An email press alone also has the photo written; no save has to come before it.
    photos()->sendEmailPrintScreen();
    frames(30);  // nothing drawn: the picture is not written yet
    EXPECT_EQ(host->count("sendEmailPrintScreen"), 0);
    // Six drawn frames are enough for both the write and the call, because the delay after the
    // press ran out during the undrawn frames. The call doesn't start a new wait once the file is
    // there.
    drawnSeconds(0.1);
    EXPECT_TRUE(std::filesystem::exists(photo));
    EXPECT_EQ(host->count("sendEmailPrintScreen"), 1);
}
