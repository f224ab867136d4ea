/*
 * Turns taps and drags on the tray into a choice of list and into strokes of paint on the face. A
 * tap maps the tool's name to a list and hands it to the screen. A drag finds the painted kind,
 * lifts a copy of its brush, paints the kind's face layer on each move and closes the stroke at
 * the end. The chosen colour is not stored here but read from the play state when needed, so
 * addTou has to run after a colour changes or the brush tip shows the old one.
 */
#include "styling/MakeUpToolView.h"

#include "app/views/ReaderManager.h"
#include "engine/ui/Sprite.h"
#include "styling/MakeUpView.h"
#include "toolkit/DrawManager.h"

using namespace engine;

namespace {

constexpr int kPages = 3;

}  // namespace

void MakeUpToolView::onRun() {
    if (Node* ui =
            ReaderManager::getNodeFromStudio("4_ui.csb", ALIGN_BOTTOM_CENTER, SCALE_FULL_X, 680, 1024)) {
        setUINode(ui);
        addChild(ui);
    }
    setMaxPage(kPages);
    onInitPage(false);
    for (const MakeUpKind& kind : getMakeUpKinds())
        addTou(kind);
}

void MakeUpToolView::onExit() {
    // The paint is kept by DrawManager under the canvas picture's name, not in this tray, so it
    // has to be wiped here explicitly. The chosen colours in the play state are not touched.
    for (const MakeUpKind& kind : getMakeUpKinds())
        DrawManager::getInstance()->onClearDrawImage(kind.canvas);
    MoveToolView::onExit();
}

// Null until the tray is a child of the make-up screen, so callers check it.
MakeUpView* MakeUpToolView::getScreen() const {
    return dynamic_cast<MakeUpView*>(getParent());
}

void MakeUpToolView::onAddList(MAKEUP_LIST kind) {
    if (MakeUpView* screen = getScreen()) screen->onAddList(kind);
}

MAKEUP_LIST MakeUpToolView::getToolList(const std::string& toolName) {
    // These three names have no painted kind of their own: the eye colour is never brushed on, and
    // the two "ping" tools stand for the kinds "saihong" and "kouhong".
    if (toolName == "yanjing") return MAKEUP_LIST_YANJING;
    if (toolName == "saihongping") return MAKEUP_LIST_SAIHONG;
    if (toolName == "kouhongping") return MAKEUP_LIST_KOUHONG;
    const MakeUpKind* kind = findMakeUpKind(toolName);
    return kind ? kind->list : MAKEUP_LIST_NONE;
}

Node* MakeUpToolView::getBrush(const MakeUpKind& kind) const {
    Node* tools = getToolNode();
    Node* page = tools ? tools->getChildByName(kind.page) : nullptr;
    return page ? page->getChildByName(kind.name) : nullptr;
}

// ---- taps and pages ----

void MakeUpToolView::onToolClick(Touch*) {
    Node* tool = getClickNode();
    if (!tool) return;
    std::string name = tool->getName();
    onInitTool();
    // The brushes lift as if to paint; the pots, the mirror and the big blush brush hop.
    if (name == "meimao" || name == "jiemao" || name == "yanxian" || name == "yanying" || name == "kouhong")
        onToolClickMove();
    else
        onToolClickJump();
    MAKEUP_LIST list = getToolList(name);
    // A tool without a list leaves the shown one open; passing MAKEUP_LIST_NONE on would hide it.
    if (list != MAKEUP_LIST_NONE) onAddList(list);
}

void MakeUpToolView::onDecodePage() {
    onInitTool();
    // This also resets the screen's record of the shown kind, so the hint no longer points at a
    // brush of the page just left.
    onAddList(MAKEUP_LIST_NONE);
    onDecodeHeZiState(nullptr);
}

// ---- painting ----

bool MakeUpToolView::onToolDropBegan(Touch* touch) {
    Node* tool = getClickNode();
    if (!tool) return false;
    std::string name = tool->getName();
    const MakeUpKind* kind = nullptr;
    Node* brush = tool;
    if (name == "meimao" || name == "yanxian" || name == "jiemao" || name == "yanying") {
        kind = findMakeUpKind(name);
        onAddList(kind->list);
        onInitTool();
    } else if (name == "saihong" || name == "saihongping" || name == "kouhong" || name == "kouhongping") {
        // A pot or a case always lifts its brush.
        kind = findMakeUpKind(name.starts_with("saihong") ? "saihong" : "kouhong");
        onAddList(kind->list);
        brush = getBrush(*kind);
    }
    // A tool that paints nothing, such as "yanjing", leaves `kind` null and starts no drag.
    if (!kind || !brush) return false;
    // The later drag steps find the kind by the drop node's name, so it must be the brush: pulling
    // "kouhongping" registers "kouhong".
    setDropNode(brush);
    // The copy carries the brush's children as they are turned, its coloured tip "tou" among them.
    if (!onDropBegin(touch, "", false, kind->rotation, kind->scale, false)) return false;
    Node* copy = getDropingView();
    if (name == "meimao" || name == "yanxian" || name == "yanying") copy->setAnchorPoint({0.5f, 0.5f});
    // Opened only once the drag has really begun, so a refused drag leaves no stroke without an
    // end.
    DrawManager::getInstance()->onDrawBegan(touch->getLocation());
    return true;
}

void MakeUpToolView::onToolDropMoved(Touch* touch) {
    Node* brush = getDropNode();
    Node* copy = getDropingView();
    const MakeUpKind* kind = brush ? findMakeUpKind(brush->getName()) : nullptr;
    MakeUpView* screen = getScreen();
    if (kind && copy && screen) {
        // Paint lands at the brush tip, not under the finger. With yh 0.5, a copy 200 high at
        // scale 0.5 paints 0.5 × 200 × 0.5 = 50 above the touch.
        Vec2 tip = touch->getLocation() +
                   getMakeUpTipOffset(*kind, copy->getContentSize(), copy->getScaleX(), copy->getScaleY());
        DrawManager::getInstance()->onDrawImage(screen->getFaceLayer(kind->name), tip, kind->canvas,
                                                getMakeUpTarget(*kind, getMakeUpValue(*kind)), DRAW_COPY,
                                                kind->radius, true);
        // The brushing sound needs the tip, not the finger, to be over the face.
        if (getIsClickNode(screen->getFace(), tip)) onPlayEffect("shua.mp3", 10);
    }
    onDropMove(touch);
}

void MakeUpToolView::onToolDropEnded(Touch* touch) {
    Node* brush = getDropNode();
    if (brush && findMakeUpKind(brush->getName())) DrawManager::getInstance()->onDrawEnd();
    onDropEnd(touch);
}

// ---- brush tips ----

void MakeUpToolView::addTou(const MakeUpKind& kind) {
    Node* brush = getBrush(kind);
    auto* tip = brush ? dynamic_cast<Sprite*>(brush->getChildByName("tou")) : nullptr;
    if (tip) tip->setTexture(getMakeUpTip(kind, getMakeUpValue(kind)));
}

void MakeUpToolView::addTou(const char* name) {
    if (const MakeUpKind* kind = findMakeUpKind(name)) addTou(*kind);
}

// Built from the play state, so it names the picture the tip should carry without looking at the
// sprite.
std::string MakeUpToolView::getTou(const char* name) const {
    const MakeUpKind* kind = findMakeUpKind(name);
    return kind ? getMakeUpTip(*kind, getMakeUpValue(*kind)) : "";
}
