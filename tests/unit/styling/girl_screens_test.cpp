// The girl's screens on the virtual clock: the bath's face-wash steps, which the bath as played never
// enters, worked through when a step change starts them; and the toy dressed on its dress-up screen,
// drawn from its saved picture in the tub, on the play screen and in the girl's arms on the dress-up
// screen and the show stage, compared pixel by pixel with the capture and held at one spot of her body;
// and the dress-up strip of every category.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <set>

#include "app/layers/EffectLayer.h"
#include "app/layers/MainLayer.h"
#include "app/screens/SceneIds.h"
#include "app/screens/ScreenManager.h"
#include "engine/core/Resources.h"
#include "engine/render/RenderCanvas.h"
#include "engine/render/RenderContext.h"
#include "engine/ui/Sprite.h"
#include "state/DataManager.h"
#include "styling/BateToolView.h"
#include "styling/BateView.h"
#include "styling/DressUpView.h"
#include "styling/ShowView.h"
#include "tests/unit/app/GameFixture.h"
#include "workshop/DollDressUpView.h"

using namespace engine;
using namespace game::testing;

namespace {

class GirlScreens : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        RenderContextOptions options;
        options.width = 1080;
        options.height = 1920;
        options.headless = true;
        context = RenderContext::create(options);
        ASSERT_TRUE(context) << "no headless render context";
    }
    void TearDown() override {
        GameFixture::TearDown();
        context.reset();
    }
    static DataManager* data() { return DataManager::getInstance(); }
    template <class Screen>
    static Screen* open(int scene) {
        ScreenManager::getInstance()->changeScene(scene, false);
        return dynamic_cast<Screen*>(MainLayer::getInstance()->getUINode());
    }
    // The bath with its greeting closed and the tray in.
    BateView* openBath() {
        auto* bath = open<BateView>(SCENE_BATE);
        if (!bath) return nullptr;
        seconds(2.2);
        Node* ok = bath->findDescendantByName("ok");
        if (!ok) return nullptr;
        tap(centreOf(ok));
        seconds(1.5);
        return bath;
    }
    // Drags the tray's tool `name` so that its working tip (fx, fy of the drag copy from the finger)
    // crosses `node` from its left to its right edge.
    void dragAcross(BateToolView* tray, const char* name, float fx, float fy, Node* node) {
        auto& events = director()->getEventDispatcher();
        Vec2 start = centreOf(tray->getTool(name));
        events.touchBegan(0, start);
        seconds(0.6);
        Node* copy = tray->getDropingView();
        ASSERT_TRUE(copy);
        Vec2 tip{fx * copy->getContentSize().width * copy->getScaleX(),
                 fy * copy->getContentSize().height * copy->getScaleY()};
        Size size = node->getContentSize();
        for (int i = 0; i <= 20; ++i) {
            Vec2 at = node->convertToWorldSpace({size.width * (0.15f + 0.7f * i / 20), size.height * 0.5f});
            events.touchMoved(0, at - tip);
            frames(1);
        }
        events.touchEnded(0, node->convertToWorldSpace({size.width * 0.85f, size.height * 0.5f}) - tip);
        seconds(0.6);
    }
    // The window as the running screen draws it, rows top first.
    static Image drawnWindow() {
        RenderCanvas* reader = RenderCanvas::create(1080, 1920);
        reader->drawNode(MainLayer::getInstance());
        return reader->newImage();
    }
    // The running screen's node tree.
    static Node* screenTree() {
        auto* screen = dynamic_cast<BaseView*>(MainLayer::getInstance()->getUINode());
        return screen ? screen->getUINode() : nullptr;
    }
    static Color4B at(const Image& image, Vec2 world) {
        return image.pixel(int(world.x), 1919 - int(world.y));
    }
    // Dresses the fox in colour 3 and outfit 1 on its dress-up screen and leaves it, which saves it.
    void dressFox(int next) {
        data()->setSelectDoll(2);
        auto* dressUp = open<DollDressUpView>(SCENE_DOLL_DRESSUP);
        ASSERT_TRUE(dressUp);
        seconds(0.2);
        data()->setDollDressYanSe(3);
        dressUp->addDollYanSe(false);
        data()->setDollDressYiFu(1);
        dressUp->addDollYiFu(false);
        Node* doll = dressUp->getUINode()->findDescendantByName("doll");
        dollWorld = doll->getParent()->convertToWorldSpace(doll->getPosition());
        dollHeight = doll->getContentSize().height * ScreenManager::getInstance()->getScreenNodeScaleY(doll);
        dollWidth = doll->getContentSize().width * ScreenManager::getInstance()->getScreenNodeScaleX(doll);
        capture = std::make_unique<Image>();
        ScreenManager::getInstance()->changeScene(next, false);
        ASSERT_TRUE(data()->getSaveDoll());
        *capture = data()->getSaveDoll()->newImage();
    }
    // How many of the samples (fractions of the toy's size about its centre, rows from fyLow up) where
    // the capture shows the toy the window shows otherwise in `place` (the window has a background
    // where the capture is clear); at least four colours of the toy must be sampled.
    int mismatches(Node* place, float fyLow) {
        Image window = drawnWindow();
        float shown =
            place->getContentSize().height * ScreenManager::getInstance()->getScreenNodeScaleY(place);
        float k = shown / dollHeight;
        Vec2 centre = centreOf(place);
        auto near = [](Color4B a, Color4B b) {
            return std::abs(a.r - b.r) < 60 && std::abs(a.g - b.g) < 60 && std::abs(a.b - b.b) < 60 &&
                   std::abs(a.a - b.a) < 60;
        };
        int wrong = 0;
        std::set<int> colours;
        for (float fx : {-0.25f, 0.0f, 0.25f})
            for (float fy : {-0.4f, -0.25f, -0.1f, 0.1f, 0.25f, 0.4f}) {
                if (fy < fyLow) continue;
                Vec2 offset{fx * dollWidth, fy * dollHeight};
                Color4B want = at(*capture, dollWorld + offset);
                if (want.a < 255) continue;
                colours.insert(want.r << 24 | want.g << 16 | want.b << 8);
                wrong += !near(want, at(window, centre + offset * k));
            }
        EXPECT_GE(colours.size(), 4u) << "the samples cover different parts of the toy";
        return wrong;
    }
    // Where the toy's place is held, in fractions of the girl's body picture from its lower left
    // corner: its centre and its height.
    struct Held {
        float x = 0, y = 0, height = 0;
    };
    // Her forearms and hands ("baoshou") are drawn after the toy's place, so they wrap round its front.
    static bool handsInFront(Node* place) {
        const auto& order = place->getParent()->getChildrenInDrawOrder();
        auto at = [&](const std::string& name) {
            return std::find_if(order.begin(), order.end(), [&](Node* n) { return n->getName() == name; });
        };
        return at("baoshou") != order.end() && at("baoshou") > at(place->getName());
    }
    static Held heldAt(Node* place) {
        Node* body = place->getParent()->getChildByName("shenti");
        if (!body) return {};
        Vec2 low = body->convertToWorldSpace({0, 0});
        Vec2 size =
            body->convertToWorldSpace({body->getContentSize().width, body->getContentSize().height}) - low;
        Vec2 centre = centreOf(place) - low;
        float height =
            place->getContentSize().height * ScreenManager::getInstance()->getScreenNodeScaleY(place);
        return {centre.x / size.x, centre.y / size.y, height / size.y};
    }

    std::unique_ptr<RenderContext> context;
    std::unique_ptr<Image> capture;
    Vec2 dollWorld;
    float dollHeight = 0, dollWidth = 0;
};

}  // namespace

TEST_F(GirlScreens, TheFaceWashStepsPaintTheFaceRinseItAndLeadToTheToysWash) {
    data()->setSelectDoll(1);
    BateView* bath = openBath();
    ASSERT_TRUE(bath);
    BateToolView* tray = bath->getToolView();
    ASSERT_TRUE(tray);
    Node* bathNode = bath->getUINode()->getChildByName("xizao");
    Node* face = bath->getXiZaoNode("face");
    auto* foam = dynamic_cast<Sprite*>(face->getChildByName("ximiannai"));
    ASSERT_TRUE(foam);
    Texture* clean = foam->getTexture();

    bath->onChaneStep(BATE_XIMIANNAI);
    seconds(0.6);
    EXPECT_FLOAT_EQ(bathNode->getScale(), 1.3f);
    EXPECT_TRUE(tray->getTool("ximiannai")->isVisible());
    // A drag that never reaches the face keeps the step.
    dragAcross(tray, "ximiannai", -0.3f, 0.3f, bath->getXiZaoNode("yugang_qian"));
    EXPECT_EQ(bath->getStep(), BATE_XIMIANNAI);
    // Across the face: foam is painted in and the wash is done.
    dragAcross(tray, "ximiannai", -0.3f, 0.3f, face);
    EXPECT_NE(foam->getTexture(), clean);
    EXPECT_EQ(bath->getStep(), BATE_CHONGLIAN);
    EXPECT_EQ(tray->getTool("ximiannai")->getOpacity(), 0);
    EXPECT_TRUE(tray->getTool("pentou2")->isVisible());
    // The shower wipes it off, the cotton pad ends the face, the toy's wash comes with the zoom out.
    dragAcross(tray, "pentou2", -0.67f, 0.58f, face);
    EXPECT_EQ(bath->getStep(), BATE_MIANQIU);
    dragAcross(tray, "mianqiu", -0.3f, 0.3f, face);
    EXPECT_EQ(bath->getStep(), BATE_MUYULU);
    EXPECT_FLOAT_EQ(bathNode->getScale(), 1.0f);
    EXPECT_TRUE(tray->getTool("muyulu")->isVisible());
    EXPECT_EQ(tray->getTool("muyulu")->getOpacity(), 255);
}

TEST_F(GirlScreens, TheDressedToyIsTheOneInTheTubInThePlayAndInTheGirlsArms) {
    // In the tub, once put in; the tub's front hides its lower part.
    dressFox(SCENE_BATE);
    auto* bath = dynamic_cast<BateView*>(MainLayer::getInstance()->getUINode());
    ASSERT_TRUE(bath);
    Node* tub = bath->getWaWa();
    ASSERT_EQ(tub, bath->getXiZaoNode("wawa2"));
    tub->setOpacity(255);
    EXPECT_LE(mismatches(tub, -0.1f), 1);

    // On the play screen, once it has flown in and stands still.
    dressFox(SCENE_BATE2);
    seconds(3);
    Node* loose = screenTree()->getChildByName("wawa");
    ASSERT_TRUE(loose);
    loose->stopAllActions();
    loose->setRotation(0);
    EXPECT_LE(mismatches(loose, -1), 2);

    // In the girl's arms on the dress-up screen; her forearms and hands wrap round its lower part.
    dressFox(SCENE_DRESSUP);
    Node* ui = screenTree();
    Node* arms = ui->findDescendantByName("girl")->getChildByName("wawa2");
    ASSERT_TRUE(arms && arms->isVisible());
    EXPECT_FALSE(ui->findDescendantByName("girl")->getChildByName("wawa1")->isVisible());
    EXPECT_LE(mismatches(arms, -0.2f), 1);
    const Held dressUpArms = heldAt(arms);
    EXPECT_TRUE(handsInFront(arms));

    // In her arms on the show stage: the same toy, held where she holds it on the other screens.
    dressFox(SCENE_SHOW);
    Node* stageArms = screenTree()->findDescendantByName("girl")->getChildByName("wawa2");
    ASSERT_TRUE(stageArms && stageArms->isVisible());
    EXPECT_LE(mismatches(stageArms, -0.2f), 1);
    const Held stage = heldAt(stageArms);
    EXPECT_TRUE(handsInFront(stageArms));

    dressFox(SCENE_BATE2);
    Node* playArms = screenTree()->findDescendantByName("girl")->getChildByName("wawa2");
    const Held play = heldAt(playArms);
    EXPECT_TRUE(handsInFront(playArms));
    for (const Held& spot : {stage, play}) {
        EXPECT_NEAR(spot.x, dressUpArms.x, 0.02) << "her hands meet at her middle";
        EXPECT_NEAR(spot.y, dressUpArms.y, 0.05);
        EXPECT_NEAR(spot.height, dressUpArms.height, 0.02) << "the toy is as big beside her on every screen";
    }
}

TEST_F(GirlScreens, EveryDressUpStripOffersTheClearChoiceAndEveryItemOfItsCategory) {
    auto* dressUp = open<DressUpView>(SCENE_DRESSUP);
    ASSERT_TRUE(dressUp);
    seconds(0.2);
    dressUp->onStart();
    DressUpListView* strip = dressUp->getListView();
    ASSERT_TRUE(strip);
    struct Category {
        DRESSUP_LIST type;
        const char* tile;
        int count;
        int clearValue;
    } categories[] = {{DRESSUP_TOUFA, "toufa", 16, 1},
                      {DRESSUP_LIANYIQUN, "yifu", 12, 1},
                      {DRESSUP_XIEZI, "xiezi", 8, 1},
                      {DRESSUP_ERHUAN, "erhuan", 8, 0},
                      {DRESSUP_XIANGLIAN, "xianglian", 8, 0}};
    Resources::instance().clearMissing();
    for (const Category& c : categories) {
        strip->onAddList(c.type);
        const auto& icons = strip->getIcons();
        ASSERT_EQ(int(icons.size()), c.count + 1) << c.tile;
        EXPECT_EQ(icons[0]->getIconNum(), 0);
        EXPECT_EQ(icons[0]->getFileName(), "clear.png");
        for (int n = 1; n <= c.count; ++n) {
            EXPECT_EQ(icons[n]->getIconNum(), n);
            EXPECT_EQ(icons[n]->getIconStyle(), c.type);
            EXPECT_EQ(icons[n]->getFileName(),
                      std::string("wj_5/wj_ui/wj_") + c.tile + "_ui" + std::to_string(n) + ".png");
            EXPECT_EQ(icons[n]->getIconName(),
                      std::string("icon_dressup_girl_") + DressUpListView::getCategoryName(c.type));
        }
        EXPECT_EQ(DressUpListView::getClearValue(c.type), c.clearValue) << c.tile;
        EXPECT_TRUE(strip->isVisible());
    }
    EXPECT_TRUE(Resources::instance().getMissing().empty()) << Resources::instance().getMissing().front();
    // No category: only the clear choice, so the strip goes.
    strip->onAddList(DRESSUP_LIST(6));
    seconds(1);
    EXPECT_FALSE(strip->isVisible());
}
