/*
 * Draws the girl and the toy from choice numbers kept in DataManager, and carries finished looks
 * between screens as captured canvases. A typical rebuilder reads its number, builds a picture
 * path, finds the target node by group and name, and hands all three to addLayer, which empties
 * the node before drawing. So a choice must be stored before its rebuilder is called. Captures
 * record where the node stood in the canvas sprite's anchor and how large it looked in the
 * canvas's content size; the methods that place a capture later rely on these.
 */
#include "styling/SaveFaceView.h"

#include "app/effects/EffectManager.h"
#include "app/screens/ScreenManager.h"
#include "app/views/FreeSpots.h"
#include "engine/core/Director.h"
#include "engine/render/RenderCanvas.h"
#include "engine/ui/Sprite.h"
#include "state/DataManager.h"
#include "workshop/pattern/PlayedPattern.h"

using namespace engine;

void SaveFaceView::onEnter() {
    // A screen can be entered more than once. A listener that is still registered is kept, so one
    // release of P makes one call.
    if (!keys_ || !keys_->isRegistered()) {
        keys_ = KeyboardListener::create();
        keys_->onKeyReleased = [](int key, Event*) {
            if (key == kKeyP) pattern::offerPlayedPattern();
        };
        Director::getInstance()->getEventDispatcher().addListenerWithSceneGraphPriority(keys_.get(), this);
    }
    DropView::onEnter();
}

// ---- saved pictures ----

RenderCanvas* SaveFaceView::addCapture(const std::string& name) {
    Node* ui = getUINode();
    Node* node = ui ? ui->findDescendantByName(name) : nullptr;
    if (!node) return nullptr;
    Size win = Director::getInstance()->getWinSize();
    int width = int(win.width), height = int(win.height);
    RenderCanvas* canvas = RenderCanvas::create(width, height);
    if (!canvas) return nullptr;  // no renderer to draw with
    canvas->begin();
    canvas->drawNode(node);
    canvas->end();
    // The node's spot in the window becomes the picture's reference point.
    Vec2 at =
        node->getParent() ? node->getParent()->convertToWorldSpace(node->getPosition()) : node->getPosition();
    // The canvas is as large as the window, so dividing a window position by its size gives an
    // anchor: x 170 in a window 680 wide becomes 0.25.
    canvas->getSprite()->setAnchorPoint({at.x / float(width), at.y / float(height)});
    ScreenManager* screen = ScreenManager::getInstance();
    // The content size is set to the node's size as shown on screen, not the window's. addSaveFace
    // and addSaveDoll divide by it to fit the capture to its new place.
    Size size = node->getContentSize();
    canvas->setContentSize(
        {size.width * screen->getScreenNodeScaleX(node), size.height * screen->getScreenNodeScaleY(node)});
    // One full window to the left and down, which keeps the capture out of view while it is a
    // child of this screen.
    canvas->setPosition({-float(width), -float(height)});
    addChild(canvas);
    return canvas;
}

void SaveFaceView::onSaveFace() {
    // When nothing could be captured, the stored face is left as it was.
    if (RenderCanvas* canvas = addCapture("face")) DataManager::getInstance()->setSaveFace(canvas);
}

void SaveFaceView::onSaveDoll() {
    if (RenderCanvas* canvas = addCapture("doll")) DataManager::getInstance()->setSaveDoll(canvas);
}

void SaveFaceView::addGirlLook() {
    addSaveFace();
    addLianYiQun(false);
    addTouFa(false);
    addXieZi(false);
    addErHuan(false);
    addXiangLian(false);
}

void SaveFaceView::addSaveFace() {
    RenderCanvas* canvas = DataManager::getInstance()->getSaveFace();
    Node* face = getLookNode("girl", "face");
    // Returning before the clearing step means that without a saved face the node keeps the
    // picture it already shows.
    if (!canvas || !face) return;
    RefPtr<RenderCanvas> keep(canvas);  // it may be leaving another parent
    // The canvas may already be a child of this very node, so `keep` must hold it before the
    // children are removed.
    face->removeAllChildren();
    canvas->removeFromParent(false);
    Size node = face->getContentSize(), size = canvas->getContentSize();
    canvas->setPosition({node.width / 2, node.height / 2});
    // Each axis is fitted on its own: a face captured 200 wide goes into a node 100 wide at scale
    // 0.5. A zero size would divide by zero, so the scale is then left alone.
    if (size.width > 0 && size.height > 0)
        canvas->setScale(node.width / size.width, node.height / size.height);
    face->addChild(canvas);
}

void SaveFaceView::addSaveDoll(Node* node) {
    RenderCanvas* canvas = DataManager::getInstance()->getSaveDoll();
    if (!canvas || !node) return;
    node->removeAllChildren();
    // A new sprite shares the canvas's texture and the canvas stays with its parent, so several
    // places can show the doll at once.
    Sprite* picture = Sprite::createWithTexture(canvas->getTexture());
    // The texture's rows run bottom-up, so the picture is flipped; its anchor is the doll's spot, mirrored
    // for the flip, so the doll stands at the centre of the node.
    Vec2 spot = canvas->getSprite()->getAnchorPoint();
    picture->setAnchorPoint({spot.x, 1 - spot.y});
    Size size = node->getContentSize();
    float height = canvas->getContentSize().height;
    // Height alone sets the scale, which keeps the doll's proportions: a node 300 high and a doll
    // captured 600 high give 0.5. An empty capture height falls back to 1.
    float scale = height > 0 ? size.height / height : 1;
    picture->setPosition({size.width / 2, size.height / 2});
    picture->setScale(scale, -scale);
    node->addChild(picture);
}

// ---- picture names ----

std::string SaveFaceView::getDollAnimal(int doll) {
    switch (doll) {
        case 1:
            return "tuzi";
        case 2:
            return "huli";
        case 3:
            return "lu";
        case 4:
            return "xiongmao";
        // The empty word makes both toy path builders return "", and addLayer then clears the node
        // and draws nothing.
        default:
            return "";
    }
}

std::string SaveFaceView::getDollPicture(const std::string& part, int doll, int number) {
    std::string animal = getDollAnimal(doll), n = std::to_string(number);
    if (animal.empty()) return "";
    // For toy 3, "zuiba" number 2 gives "wj_2/wj_lu/lu_yanbizui2.png", while its "yifu" number 2
    // takes the general form, "wj_2/wj_lu/wj_yifu2.png".
    if (doll == 3 && getDollFaceNode(part, doll) == "yanbizui") return "wj_2/wj_lu/lu_yanbizui" + n + ".png";
    return "wj_2/wj_" + animal + "/wj_" + part + n + ".png";
}

std::string SaveFaceView::getDollPatternPicture(int doll, int colour, int number) {
    std::string animal = getDollAnimal(doll);
    if (animal.empty()) return "";
    // Toy 2 in colour 3 with pattern 1 gives "wj_2/wj_huawen/huli/huli_huawen3_1.png".
    return "wj_2/wj_huawen/" + animal + "/" + animal + "_huawen" + std::to_string(colour) + "_" +
           std::to_string(number) + ".png";
}

std::string SaveFaceView::getDollFaceNode(const std::string& part, int doll) {
    bool face = part == "zuiba" || part == "yanjing" || part == "bizi";
    return face && doll == 3 ? "yanbizui" : part;
}

std::string SaveFaceView::getGirlPicture(const std::string& layer, int number) {
    return "wj_5/wj_zhuangban/wj_" + layer + std::to_string(number) + ".png";
}

bool SaveFaceView::hasBackHair(int number) {
    return number != 4 && number != 9 && number != 16;
}

std::string SaveFaceView::getEyeColourPicture(int number) {
    return "wj_4/zhuangban/wj_tongkong" + std::to_string(number) + ".png";
}

// ---- rebuilders ----

Node* SaveFaceView::getLookNode(const std::string& group, const std::string& name) const {
    Node* ui = getUINode();
    Node* holder = ui ? ui->findDescendantByName(group) : nullptr;
    return holder ? holder->getChildByName(name) : nullptr;
}

void SaveFaceView::addLayer(Node* node, int number, const std::string& picture, bool withSparkle) {
    if (!node) return;
    // Clearing comes before the checks, so choice 0 takes the layer off, and a picture that fails
    // to load leaves the node empty.
    node->removeAllChildren();
    if (number < 1 || picture.empty()) return;
    Sprite* sprite = Sprite::create(picture);
    if (!sprite) return;
    Size size = node->getContentSize();
    sprite->setPosition({size.width / 2, size.height / 2});
    node->addChild(sprite);
    if (withSparkle) EffectManager::getInstance()->addDressUpPar(node);
}

void SaveFaceView::addTouFa(bool withSparkle) {
    int n = DataManager::getInstance()->getDressTouFa();
    // Styles 4, 9 and 16 pass 0 here, which removes the back hair left by an earlier style. The
    // sparkle is left to the front layer, so it plays once.
    addLayer(getLookNode("girl", "toufahou"), hasBackHair(n) ? n : 0, getGirlPicture("toufahou", n), false);
    addLayer(getLookNode("girl", "toufa"), n, getGirlPicture("toufa", n), withSparkle);
}

void SaveFaceView::addErHuan(bool withSparkle) {
    int n = DataManager::getInstance()->getDressErHuan();
    addLayer(getLookNode("girl", "erhuan"), n, getGirlPicture("erhuan", n), withSparkle);
}

void SaveFaceView::addXiangLian(bool withSparkle) {
    int n = DataManager::getInstance()->getDressXiangLian();
    addLayer(getLookNode("girl", "xianglian"), n, getGirlPicture("xianglian", n), withSparkle);
}

void SaveFaceView::addXieZi(bool withSparkle) {
    int n = DataManager::getInstance()->getDressXieZi();
    addLayer(getLookNode("girl", "xiezi"), n, getGirlPicture("xiezi", n), withSparkle);
}

void SaveFaceView::addLianYiQun(bool withSparkle) {
    int n = DataManager::getInstance()->getDressLianYiQun();
    // The node is called "lianyiqun" but its picture files use "yifu".
    addLayer(getLookNode("girl", "lianyiqun"), n, getGirlPicture("yifu", n), withSparkle);
}

void SaveFaceView::addDollYanSe(bool withSparkle) {
    DataManager* data = DataManager::getInstance();
    int n = data->getDollDressYanSe();
    addLayer(getLookNode("doll", "yanse"), n, getDollPicture("yanse", data->getSelectDoll(), n), withSparkle);
    // Pattern pictures are made per colour, so the old one would not match. The number is set to 0
    // first, and the redraw then just empties the node.
    if (data->getDollDressHuaWen() > 0) {
        data->setDollDressHuaWen(0);
        addDollHuaWen(false);
    }
}

void SaveFaceView::addDollHuaWen(bool withSparkle) {
    DataManager* data = DataManager::getInstance();
    int n = data->getDollDressHuaWen();
    addLayer(getLookNode("doll", "huawen"), n,
             getDollPatternPicture(data->getSelectDoll(), data->getDollDressYanSe(), n), withSparkle);
}

void SaveFaceView::addDollYiFu(bool withSparkle) {
    DataManager* data = DataManager::getInstance();
    int n = data->getDollDressYiFu();
    addLayer(getLookNode("doll", "yifu"), n, getDollPicture("yifu", data->getSelectDoll(), n), withSparkle);
}

void SaveFaceView::addDollZhuangShi(bool withSparkle) {
    DataManager* data = DataManager::getInstance();
    int n = data->getDollDressZhuangShi();
    // The node is "zhuangshi", while the picture files say "lingjie".
    addLayer(getLookNode("doll", "zhuangshi"), n, getDollPicture("lingjie", data->getSelectDoll(), n),
             withSparkle);
}

// On toy 3 the mouth, eyes and nose share one node, so whichever is drawn last replaces the
// others.
void SaveFaceView::addDollFace(const std::string& part, int number, bool withSparkle) {
    int doll = DataManager::getInstance()->getSelectDoll();
    addLayer(getLookNode("doll", getDollFaceNode(part, doll)), number, getDollPicture(part, doll, number),
             withSparkle);
}

void SaveFaceView::addDollZuiBa(bool withSparkle) {
    addDollFace("zuiba", DataManager::getInstance()->getDollDressZuiBa(), withSparkle);
}

void SaveFaceView::addDollYanJing(bool withSparkle) {
    addDollFace("yanjing", DataManager::getInstance()->getDollDressYanJing(), withSparkle);
}

void SaveFaceView::addDollBiZi(bool withSparkle) {
    addDollFace("bizi", DataManager::getInstance()->getDollDressBiZi(), withSparkle);
}

void SaveFaceView::addMakeUpYanJing(bool withSparkle) {
    int n = DataManager::getInstance()->getDressYanJing();
    auto* eyes = dynamic_cast<Sprite*>(getLookNode("face", "yanjing"));
    // Unlike the layers, the eyes are an existing sprite whose texture is swapped, so a number
    // below 1 keeps the current colour instead of clearing it.
    if (!eyes || n < 1) return;
    eyes->setTexture(getEyeColourPicture(n));
    if (withSparkle) EffectManager::getInstance()->addDressUpPar(eyes);
}

Rect SaveFaceView::trayBox(BaseView* tray, const char* name) {
    Node* ui = tray ? tray->getUINode() : nullptr;
    std::optional<Rect> box = ui ? windowBounds(ui->findDescendantByName(name)) : std::nullopt;
    // A missing tray, UI tree or box gives an all-zero rectangle, which callers must expect.
    return box.value_or(Rect{});
}
