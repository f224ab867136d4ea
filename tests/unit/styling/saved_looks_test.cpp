// Looks carried between screens: the layer rebuilders on a picture with every group, and the saved
// toy and face captured into canvases, placed and read back as pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/layers/MainLayer.h"
#include "app/screens/ScreenManager.h"
#include "engine/core/Director.h"
#include "engine/core/Resources.h"
#include "engine/render/RenderCanvas.h"
#include "engine/render/RenderContext.h"
#include "engine/ui/Sprite.h"
#include "state/DataManager.h"
#include "styling/SaveFaceView.h"
#include "tests/unit/app/GameFixture.h"
#include "workshop/DollDressUpView.h"

using namespace engine;
using namespace game::testing;

namespace {

// A screen picture with the girl, the toy and the make-up face, as the styling screens hold them.
class LookStage : public SaveFaceView {
public:
    static LookStage* create() { return engine::create<LookStage>(); }
    void onRun() override {
        Node* ui = Node::create();
        setUINode(ui);
        addChild(ui);
        // Only the children take the size, since the checks on placing read it from the layer
        // nodes; the holder is returned so that a caller can add nodes of another type to it.
        auto group = [&](const char* name, std::vector<const char*> children, Size size) {
            Node* holder = Node::create();
            holder->setName(name);
            for (const char* child : children) {
                Node* node = Node::create();
                node->setName(child);
                node->setContentSize(size);
                holder->addChild(node);
            }
            ui->addChild(holder);
            return holder;
        };
        // The name "face" is used twice: here as a layer of the girl, where a saved face is hung,
        // and below as a group of its own that holds the eyes. Lookups therefore pass the group as
        // well as the name.
        group("girl", {"toufa", "toufahou", "erhuan", "xianglian", "xiezi", "lianyiqun", "face"}, {400, 620});
        group("doll", {"yanse", "huawen", "yifu", "zuiba", "yanjing", "bizi", "yanbizui", "zhuangshi"},
              {480, 620});
        Node* face = group("face", {}, {400, 300});
        // The eyes have to be a Sprite, not a plain Node like the other layers, because the eye
        // colour is read back from this node's own texture.
        Sprite* eyes = Sprite::create();
        eyes->setName("yanjing");
        face->addChild(eyes);
    }
    Node* node(const std::string& group, const std::string& name) const { return getLookNode(group, name); }
    // The pictures a layer node holds.
    std::vector<std::string> pictures(const std::string& group, const std::string& name) const {
        // Children that are not sprites are passed over, while a sprite without a texture is
        // listed as "?". A broken picture therefore still counts and makes the comparison with the
        // expected names fail. The node must exist, as the lookup result is used directly.
        std::vector<std::string> out;
        for (Node* child : node(group, name)->getChildren())
            if (auto* sprite = dynamic_cast<Sprite*>(child))
                out.push_back(sprite->getTexture() ? sprite->getTexture()->getName() : "?");
        return out;
    }
};

using Pictures = std::vector<std::string>;

// The tests set a number in the DataManager, call the matching rebuilder on the stage and read the
// layer nodes back. The rebuilders take the choice from that shared data and not from an argument,
// so the number has to be set first.
class SavedLooks : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        stage = LookStage::create();
        MainLayer::getInstance()->addChild(stage.get());
    }
    DataManager* data() const { return DataManager::getInstance(); }
    RefPtr<LookStage> stage;  // kept across screen changes, which clear the main layer
};

}  // namespace

TEST_F(SavedLooks, HairstylesFourNineAndSixteenHaveNoBackHair) {
    // One stage goes through all sixteen numbers without being cleared, so style 4 also shows that
    // the back hair drawn for style 3 is taken away, and style 5 that it comes back.
    for (int n = 1; n <= 16; ++n) {
        SCOPED_TRACE(n);
        data()->setDressTouFa(n);
        stage->addTouFa(false);
        std::string number = std::to_string(n);
        EXPECT_EQ(stage->pictures("girl", "toufa"), Pictures{"wj_5/wj_zhuangban/wj_toufa" + number + ".png"});
        bool back = n != 4 && n != 9 && n != 16;
        EXPECT_EQ(stage->pictures("girl", "toufahou"),
                  back ? Pictures{"wj_5/wj_zhuangban/wj_toufahou" + number + ".png"} : Pictures{});
    }
}

TEST_F(SavedLooks, ALayerIsCentredAndReplacedAndNothingChosenOnlyClearsIt) {
    data()->setDressLianYiQun(3);
    stage->addLianYiQun(false);
    data()->setDressLianYiQun(5);
    stage->addLianYiQun(false);
    ASSERT_EQ(stage->pictures("girl", "lianyiqun"), Pictures{"wj_5/wj_zhuangban/wj_yifu5.png"});
    // Half of the layer's 400 x 620 size, which is the centre of the node.
    EXPECT_EQ(stage->node("girl", "lianyiqun")->getChildren()[0]->getPosition(), Vec2(200, 310));
    // The outfit from the step before is still on the node, so an empty list here means that 0
    // removed it and not merely that nothing was added.
    data()->setDressLianYiQun(0);
    stage->addLianYiQun(false);
    EXPECT_EQ(stage->pictures("girl", "lianyiqun"), Pictures{});
    // A toy kind outside 1 to 4 draws no toy part.
    data()->setSelectDoll(5);
    // Outfit 2 is a number that every animal from 1 to 4 has, so the empty layer comes from the
    // animal number alone.
    data()->setDollDressYiFu(2);
    stage->addDollYiFu(false);
    EXPECT_EQ(stage->pictures("doll", "yifu"), Pictures{});
}

TEST_F(SavedLooks, ANewColourRemovesThePattern) {
    data()->setSelectDoll(2);
    data()->setDollDressYanSe(1);
    data()->setDollDressHuaWen(3);
    stage->addDollHuaWen(false);
    // The name joins both choices, colour 1 and pattern 3, so a pattern picture belongs to one
    // colour.
    ASSERT_EQ(stage->pictures("doll", "huawen"), Pictures{"wj_2/wj_huawen/huli/huli_huawen1_3.png"});
    data()->setDollDressYanSe(5);
    stage->addDollYanSe(false);
    // The stored number has to drop to 0 along with the picture; otherwise a later rebuild from
    // the data would bring the pattern back, in the new colour.
    EXPECT_EQ(data()->getDollDressHuaWen(), 0);
    EXPECT_EQ(stage->pictures("doll", "huawen"), Pictures{});
    EXPECT_EQ(stage->pictures("doll", "yanse"), Pictures{"wj_2/wj_huli/wj_yanse5.png"});
}

// The three parts get different numbers, 2, 5 and 7, so the picture name alone tells which part
// was drawn last. One picture in the list each time means that each part replaces the one before
// it.
TEST_F(SavedLooks, TheDeersFacePartsShareOneNodeAndTheLastOneDrawnShows) {
    data()->setSelectDoll(3);
    data()->setDollDressYanJing(2);
    data()->setDollDressBiZi(5);
    data()->setDollDressZuiBa(7);
    stage->addDollYanJing(false);
    EXPECT_EQ(stage->pictures("doll", "yanbizui"), Pictures{"wj_2/wj_lu/lu_yanbizui2.png"});
    stage->addDollBiZi(false);
    EXPECT_EQ(stage->pictures("doll", "yanbizui"), Pictures{"wj_2/wj_lu/lu_yanbizui5.png"});
    stage->addDollZuiBa(false);
    EXPECT_EQ(stage->pictures("doll", "yanbizui"), Pictures{"wj_2/wj_lu/lu_yanbizui7.png"});
    // The separate part nodes exist on this stage as well, and stay empty for the deer.
    for (const char* part : {"yanjing", "bizi", "zuiba"})
        EXPECT_EQ(stage->pictures("doll", part), Pictures{}) << part;
}

TEST_F(SavedLooks, TheEyeColourChangesTheFacesOwnPicture) {
    Node* eyes = stage->node("face", "yanjing");
    data()->setDressYanJing(7);
    stage->addMakeUpYanJing(false);
    EXPECT_EQ(dynamic_cast<Sprite*>(eyes)->getTexture()->getName(), "wj_4/zhuangban/wj_tongkong7.png");
    // No child means that the texture was exchanged on the sprite itself; the other layers get a
    // child picture instead.
    EXPECT_EQ(eyes->getChildrenCount(), 0u);
}

// Every picture the rebuilders can ask for, for every number of every family and every animal.
TEST_F(SavedLooks, EveryPictureTheRebuildersNameExists) {
    // One row for each layer: the rebuilder, the setter that feeds it, the node it fills and how
    // many numbers the family has. A new number or family must be added here and in the total at
    // the end of the test.
    struct Girl {
        void (SaveFaceView::*rebuild)(bool);
        void (DataManager::*set)(int);
        const char* node;
        int count;
    } girl[] = {{&SaveFaceView::addTouFa, &DataManager::setDressTouFa, "toufa", 16},
                {&SaveFaceView::addErHuan, &DataManager::setDressErHuan, "erhuan", 8},
                {&SaveFaceView::addXiangLian, &DataManager::setDressXiangLian, "xianglian", 8},
                {&SaveFaceView::addXieZi, &DataManager::setDressXieZi, "xiezi", 8},
                {&SaveFaceView::addLianYiQun, &DataManager::setDressLianYiQun, "lianyiqun", 12}};
    // The list of missing pictures belongs to a singleton, so it is emptied first to leave only
    // the names this test asks for.
    Resources::instance().clearMissing();
    int drawn = 0;
    auto expectDrawn = [&](const std::string& group, const std::string& node, const std::string& what) {
        // Exactly one picture, although the same node is filled again and again: none would mean
        // the rebuilder drew nothing, two that the previous one stayed.
        EXPECT_EQ(stage->pictures(group, node).size(), 1u) << what;
        ++drawn;
    };
    for (const Girl& g : girl)
        for (int n = 1; n <= g.count; ++n) {
            (data()->*g.set)(n);
            (stage.get()->*g.rebuild)(false);
            expectDrawn("girl", g.node, std::string(g.node) + " " + std::to_string(n));
        }
    // The eyes are checked by texture name and left out of the drawn count, because changing them
    // adds no child picture to count.
    for (int n = 1; n <= 12; ++n) {
        data()->setDressYanJing(n);
        stage->addMakeUpYanJing(false);
        auto* eyes = dynamic_cast<Sprite*>(stage->node("face", "yanjing"));
        EXPECT_TRUE(eyes->getTexture() &&
                    eyes->getTexture()->getName() == SaveFaceView::getEyeColourPicture(n));
    }
    struct Doll {
        void (SaveFaceView::*rebuild)(bool);
        void (DataManager::*set)(int);
        const char* node;
    } doll[] = {{&SaveFaceView::addDollYanSe, &DataManager::setDollDressYanSe, "yanse"},
                {&SaveFaceView::addDollYiFu, &DataManager::setDollDressYiFu, "yifu"},
                {&SaveFaceView::addDollZhuangShi, &DataManager::setDollDressZhuangShi, "zhuangshi"},
                {&SaveFaceView::addDollZuiBa, &DataManager::setDollDressZuiBa, "zuiba"},
                {&SaveFaceView::addDollYanJing, &DataManager::setDollDressYanJing, "yanjing"},
                {&SaveFaceView::addDollBiZi, &DataManager::setDollDressBiZi, "bizi"}};
    for (int animal = 1; animal <= 4; ++animal) {
        data()->setSelectDoll(animal);
        for (const Doll& d : doll)
            for (int n = 1; n <= 8; ++n) {
                (data()->*d.set)(n);
                (stage.get()->*d.rebuild)(false);
                // The node depends on the animal: the deer, number 3, draws its eyes, nose and
                // mouth into "yanbizui", so looking under the part's own name would find nothing
                // there.
                std::string node = SaveFaceView::getDollFaceNode(d.node, animal);
                expectDrawn("doll", node, std::to_string(animal) + " " + node + " " + std::to_string(n));
            }
        for (int colour = 1; colour <= 8; ++colour)
            for (int n = 1; n <= 8; ++n) {
                // The colour is set as a bare number, without addDollYanSe, which would put the
                // pattern number back to 0. The two loops give 8 x 8 = 64 pictures for each
                // animal.
                data()->setDollDressYanSe(colour);
                data()->setDollDressHuaWen(n);
                stage->addDollHuaWen(false);
                expectDrawn(
                    "doll", "huawen",
                    std::to_string(animal) + " pattern " + std::to_string(colour) + "_" + std::to_string(n));
            }
    }
    // The girl gives 16 + 24 + 12 = 52 and the four animals 4 x (48 + 64) = 448, so 500 in all.
    // The total guards against a loop or table row that silently checks less than it should.
    EXPECT_EQ(drawn, 16 + 8 * 3 + 12 + 4 * (6 * 8 + 64));
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(Resources::instance().getMissing().empty()) << Resources::instance().getMissing().front();
}

// ---- pictures: the saved toy and face ----

namespace {

// Adds a headless renderer to the stage, since these tests draw nodes into canvases and compare
// pixels as well as names.
class SavedPictures : public SavedLooks {
protected:
    void SetUp() override {
        SavedLooks::SetUp();
        context = headlessRenderer();
        ASSERT_TRUE(context) << "no headless render context";
    }
    // The base teardown runs first, while the render context still exists; the context is released
    // after it.
    void TearDown() override {
        SavedLooks::TearDown();
        context.reset();
    }
    // The window as `node` alone draws it, rows top first.
    static Image drawn(Node* node) {
        RenderCanvas* reader = RenderCanvas::create(1080, 1920);
        reader->drawNode(node);
        return reader->newImage();
    }
    // World y grows upwards while image rows count from the top, so y 0 reads row 1919 and y 960
    // reads row 959. The point must lie inside the 1080 x 1920 window.
    static Color4B at(const Image& image, Vec2 world) {
        return image.pixel(int(world.x), 1919 - int(world.y));
    }
    // Dresses the toy on its own screen and leaves for the map.
    DollDressUpView* dressAndLeave(int animal, int colour, int outfit = 0) {
        // The animal is chosen before the screen opens, and colour and outfit are set once it is
        // running. An outfit of 0 leaves the toy undressed. Leaving for the map is what makes the
        // screen save its toy. Callers use the result only as a sign of success, because the
        // screen has been left by then.
        data()->setSelectDoll(animal);
        ScreenManager::getInstance()->changeScene(SCENE_DOLL_DRESSUP, false);
        auto* screen = dynamic_cast<DollDressUpView*>(MainLayer::getInstance()->getUINode());
        if (!screen) return nullptr;
        seconds(0.2);
        data()->setDollDressYanSe(colour);
        screen->addDollYanSe(false);
        data()->setDollDressYiFu(outfit);
        screen->addDollYiFu(false);
        dollNode = screen->getUINode()->findDescendantByName("doll");
        // Place and shown size are read before the change of screen, while the toy still hangs in
        // its tree and the conversion to window points has its parents to work with.
        dollWorld = dollNode->getParent()->convertToWorldSpace(dollNode->getPosition());
        ScreenManager* metrics = ScreenManager::getInstance();
        dollShown = {dollNode->getContentSize().width * metrics->getScreenNodeScaleX(dollNode),
                     dollNode->getContentSize().height * metrics->getScreenNodeScaleY(dollNode)};
        ScreenManager::getInstance()->changeScene(SCENE_MAP, false);
        return screen;
    }
    // A place of the given size for a saved picture, centred at `centre` on the window.
    Node* place(Vec2 centre, Size size) {
        Node* node = Node::create();
        node->setContentSize(size);
        node->setAnchorPoint({0.5f, 0.5f});
        node->setPosition(centre);
        stage->getUINode()->addChild(node);
        return node;
    }
    std::unique_ptr<RenderContext> context;
    Node* dollNode = nullptr;
    // The toy's position and size on the window, in window points, as last measured by
    // dressAndLeave; the tests compare the saved canvas with them.
    Vec2 dollWorld;
    Size dollShown;
};

// Opaque with green as the strongest channel, which tells the fur of colour 3 from the outfit and
// from empty pixels.
bool mint(Color4B c) {
    return c.a == 255 && c.g > c.r && c.g > c.b;
}

// Each channel, alpha included, may differ by up to 59, which leaves room for the blending of a
// picture drawn at another size.
bool near(Color4B a, Color4B b) {
    return std::abs(a.r - b.r) < 60 && std::abs(a.g - b.g) < 60 && std::abs(a.b - b.b) < 60 &&
           std::abs(a.a - b.a) < 60;
}

}  // namespace

TEST_F(SavedPictures, LeavingTheDressUpScreenSavesTheToyAtItsPlaceOnTheWindow) {
    ASSERT_TRUE(dressAndLeave(1, 3));
    RenderCanvas* saved = data()->getSaveDoll();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->getPixelWidth(), 1080);
    EXPECT_EQ(saved->getPixelHeight(), 1920);
    // One window width and one height below zero, so the canvas node itself is parked away from
    // the visible area.
    EXPECT_EQ(saved->getPosition(), Vec2(-1080, -1920));
    // The anchor is the toy's place as a fraction of the window: a toy at x 540 would give 0.5.
    // The capture covers the whole window, and this anchor makes it turn and scale about the toy.
    EXPECT_NEAR(saved->getSprite()->getAnchorPoint().x, dollWorld.x / 1080, 1e-4);
    EXPECT_NEAR(saved->getSprite()->getAnchorPoint().y, dollWorld.y / 1920, 1e-4);
    EXPECT_NEAR(saved->getContentSize().width, dollShown.width, 0.01);
    EXPECT_NEAR(saved->getContentSize().height, dollShown.height, 0.01);
    // The capture is the toy where it stood: mint fur at the top of its head, nothing in the corner.
    Image picture = saved->newImage();
    float up = dollShown.height * 105 / 610;  // the rabbit's head top, above the canvas centre
    EXPECT_TRUE(mint(at(picture, {dollWorld.x, dollWorld.y + up})));
    EXPECT_EQ(at(picture, {20, 20}).a, 0);

    // The next visit saves a new picture in place of the first.
    RefPtr<RenderCanvas> first(saved);
    // The reference in "first" keeps the old canvas alive, so the new one cannot be given the same
    // address and the pointer comparison is meaningful.
    dressAndLeave(1, 3);
    EXPECT_NE(data()->getSaveDoll(), first.get());
}

TEST_F(SavedPictures, TheSavedToyPlacedTwiceGivesTwoPicturesEachShowingTheToyUpright) {
    ASSERT_TRUE(dressAndLeave(1, 3, 1));
    // The screen changes cleared the main layer; the stage lived on through the fixture's
    // reference and is put back here so that it can be drawn.
    MainLayer::getInstance()->addChild(stage.get());
    Node* left = place({300, 900}, {200, 260});
    Node* right = place({800, 900}, {300, 390});
    stage->addSaveDoll(left);
    stage->addSaveDoll(right);
    ASSERT_EQ(left->getChildrenCount(), 1u);
    ASSERT_EQ(right->getChildrenCount(), 1u);
    // A node has one parent at a time, so each place needs a picture node of its own; a shared one
    // would leave the first place empty.
    EXPECT_NE(left->getChildren()[0], right->getChildren()[0]);
    // Each shows the capture upright at its own size: points about the toy's centre match the capture's
    // points about the toy's place on the dress-up screen.
    Image window = drawn(stage.get());
    Image capture = data()->getSaveDoll()->newImage();
    // The outfit's own colour at the middle of what it covers, and where that lies about the toy's centre.
    Image outfit;
    ASSERT_TRUE(Image::load("wj_2/wj_tuzi/wj_yifu1.png", outfit));
    // The start values are crossed on purpose: if no opaque pixel is found in the middle column,
    // top stays above bottom and the check after the loop fails.
    int top = outfit.height(), bottom = -1;
    for (int y = 0; y < outfit.height(); ++y)
        if (outfit.pixel(outfit.width() / 2, y).a == 255)
            top = std::min(top, y), bottom = std::max(bottom, y);
    ASSERT_LE(top, bottom) << "the outfit covers the toy's middle";
    int row = (top + bottom) / 2;
    Color4B cloth = outfit.pixel(outfit.width() / 2, row);
    // If the cloth were as mint as the fur, the last check could not tell a dressed toy from an
    // undressed one.
    ASSERT_FALSE(mint(cloth));
    // The row counts down from the top and the offset goes up from the centre. With a 600 high
    // picture shown at 300, row 400 gives (300 - 400) x 0.5 = -50, so 50 points below the centre.
    Vec2 clothOffset{0, (outfit.height() / 2.0f - row) * dollShown.height / outfit.height()};
    for (Node* node : {left, right}) {
        // The scale from the dress-up screen to this place: a toy once 520 high and now 260 gives
        // 0.5, and a sample 100 points above its centre is looked for 50 points above the new one.
        float height = node->getContentSize().height, k = height / dollShown.height;
        Vec2 centre = node->convertToWorldSpace({node->getContentSize().width / 2, height / 2});
        int mismatches = 0, samples = 0;
        std::set<int> colours;
        for (float fx : {-0.25f, 0.0f, 0.25f})
            for (float fy : {-0.4f, -0.25f, -0.1f, 0.1f, 0.25f, 0.4f}) {
                Vec2 offset{fx * dollShown.width, fy * dollShown.height};
                Color4B want = at(capture, dollWorld + offset);
                colours.insert(want.r << 24 | want.g << 16 | want.b << 8 | want.a);
                mismatches += !near(want, at(window, centre + offset * k));
                ++samples;
            }
        // A blank capture would match a blank window at all 18 points, so the samples must show at
        // least four different colours before the mismatch count says anything.
        EXPECT_GE(colours.size(), 4u) << "the samples cover different parts of the toy";
        EXPECT_LE(mismatches, 2) << "of " << samples;
        // The toy is shown dressed: the outfit, not the fur, at its middle.
        EXPECT_TRUE(near(cloth, at(window, centre + clothOffset * k)));
    }
}

TEST_F(SavedPictures, TheSavedFaceMovesToTheLatestFaceNode) {
    // The face to save: a red square in "face" on a made-up screen.
    LookStage* makeUp = LookStage::create();
    MainLayer::getInstance()->addChild(makeUp);
    Node* face = makeUp->getUINode()->findDescendantByName("face");
    face->setContentSize({100, 100});
    face->setAnchorPoint({0.5f, 0.5f});
    face->setPosition({540, 960});
    Image square(100, 100);
    square.fill({255, 0, 0, 255});
    Sprite* red = Sprite::createWithTexture(Texture::create(square));
    // With its lower-left corner at the node's origin, the 100 x 100 square covers the 100 x 100
    // face exactly.
    red->setAnchorPoint({0, 0});
    face->addChild(red);
    makeUp->onSaveFace();
    RenderCanvas* saved = data()->getSaveFace();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->getParent(), makeUp);
    EXPECT_EQ(saved->getPosition(), Vec2(-1080, -1920));

    LookStage* other = LookStage::create();
    MainLayer::getInstance()->addChild(other);
    // Unlike the toy, which gets a new picture for each place, the face is one canvas that changes
    // its parent. Calling this on the second screen therefore empties the first one's node.
    stage->addSaveFace();
    EXPECT_EQ(saved->getParent(), stage->node("girl", "face"));
    other->addSaveFace();
    EXPECT_EQ(saved->getParent(), other->node("girl", "face"));
    EXPECT_EQ(stage->node("girl", "face")->getChildrenCount(), 0u);
    // Width and height are scaled separately to fill the 400 x 620 node: a capture of 100 x 100
    // would get 4 and 6.2.
    EXPECT_FLOAT_EQ(saved->getScaleX(), 400 / saved->getContentSize().width);
    EXPECT_FLOAT_EQ(saved->getScaleY(), 620 / saved->getContentSize().height);
    // Shown in the girl's face at the face's size: red at the centre of the 400 x 620 node.
    Node* girlFace = other->node("girl", "face");
    Vec2 centre = girlFace->convertToWorldSpace({200, 310});
    Image window = drawn(other);
    Color4B c = at(window, centre);
    EXPECT_TRUE(c.r > 200 && c.g < 50 && c.a == 255);
}
