/*
 * Turns touches on a tray of tools into taps or drags and can put every tool back where it stood.
 * onTouchBegan stores the pressed tool as the click node; once onToolDropBegan accepts, that node
 * is cleared and toolDragging routes the rest of the touch to the drag hooks. If no drag was
 * taken, onTouchEnded decides whether the touch was a tap. onEnter records the homes that
 * onInitTool reads, so a reset before entering moves nothing. The tap feedback methods act on the
 * click node and do nothing when it is null.
 */
#include "toolkit/ToolView.h"

#include <cstdlib>

#include "app/screens/ScreenManager.h"
#include "app/sound/SoundManager.h"
#include "engine/core/CompositeActions.h"
#include "engine/core/Director.h"
#include "engine/core/EaseActions.h"
#include "engine/core/InstantActions.h"
#include "engine/core/TimedActions.h"
#include "state/LockManager.h"

using namespace engine;

namespace {
constexpr float kPull = 60;    // design points, scaled to the window
constexpr int kTapSlack = 50;  // window points on each axis, differences truncated
constexpr float kHopSeconds = 0.5f, kHopHeight = 50;

bool endsWith(const std::string& text, const std::string& end) {
    // The size test must come first: with a shorter text the unsigned subtraction would wrap and
    // compare would throw.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

void hideShadows(Node* node) {
    DropView::forEachYingZi(node, [](Node* shadow) { shadow->setVisible(false); });
}
}  // namespace

// ---- hooks: the defaults take no drag and ignore taps ----

bool ToolView::onToolDropBegan(Touch*) {
    return false;
}
void ToolView::onToolDropMoved(Touch*) {}
void ToolView::onToolDropEnded(Touch*) {}
void ToolView::onToolClick(Touch*) {}
void ToolView::onCloseHeZi(const std::string&) {}

Node* ToolView::findInTree(const std::string& name) const {
    // Breadth first, so that the tray's own "bg" wins over a tool of that name.
    return (getUINode() ? getUINode() : this)->findDescendantByName(name);
}

Node* ToolView::getToolNode() const {
    return findInTree("tool");
}

void ToolView::addToolsPopIn(const std::string& name) {
    Node* tools = findInTree(name);
    if (!tools) return;
    int k = 0;
    for (Node* tool : tools->getChildren()) {
        tool->setScale(0);
        // Tool k waits 0.2 + 0.3k seconds, so the third (k = 2) sounds and starts growing at 0.8 s
        // and is done at 1.3 s. The ease overshoots full size briefly before settling.
        tool->runAction(Sequence::create({DelayTime::create(0.2 + 0.3 * k), CallFunc::create([] {
                                              SoundManager::getInstance()->onPlayEffect("doudou.mp3");
                                          }),
                                          EaseBackOut::create(ScaleTo::create(0.5, 1))}));
        ++k;
    }
}

// ---- stage ----

void ToolView::onEnter() {
    // Entering overwrites a drop type chosen earlier, so a subclass that wants TOOL_DROP_PULL has
    // to set it after this line has run.
    dropType = TOOL_DROP_BEGAN;
    DropView::onEnter();
    Node* container = getToolNode();
    if (!container) return;
    for (Node* group : container->getChildren()) {
        for (Node* tool : group->getChildren()) {
            homes.push_back({group->getName() + tool->getName(), tool->getTag(), tool->getPosition(),
                             tool->getRotation(), tool->getScaleX()});
            LockManager::getInstance()->addNodeLock(tool);
        }
    }
}

// ---- touches ----

Node* ToolView::findTool(Vec2 point) const {
    Node* container = getToolNode();
    if (!container) return nullptr;
    for (Node* group : container->getChildren()) {
        const auto& tools = group->getChildren();
        // Walking from the last child back lets the later of two overlapping tools win. A shadow
        // or "noclick" node that is hit is passed over, so a tool beneath it can still take the
        // touch.
        for (auto it = tools.rbegin(); it != tools.rend(); ++it) {
            Node* tool = *it;
            if (!getIsClickNode(tool, point)) continue;
            if (tool->getName() == "noclick" || tool->getName() == "yingzi") continue;
            return tool;
        }
    }
    return nullptr;
}

Node* ToolView::getShownTool() const {
    Node* container = getToolNode();
    if (!container) return nullptr;
    Size win = Director::getInstance()->getWinSize();
    Rect window(0, 0, win.width, win.height);
    ScreenManager* screens = ScreenManager::getInstance();
    for (Node* group : container->getChildren())
        for (Node* tool : group->getChildren()) {
            const std::string& name = tool->getName();
            if (name == "noclick" || name == "yingzi" || name == "bg" || !tool->isVisible() ||
                tool->getOpacity() == 0 || !screens->getScreenNodeVisible(tool) ||
                LockManager::getInstance()->getNodeIsLock(tool))
                continue;
            // The tool's centre decides: one that is half off the window still counts while its
            // middle is inside.
            Size size = tool->getContentSize();
            if (window.containsPoint(tool->convertToWorldSpace({size.width / 2, size.height / 2})))
                return tool;
        }
    return nullptr;
}

bool ToolView::onTouchBegan(Touch* touch, Event*) {
    Vec2 at = touch->getLocation();
    touchStartX = at.x;
    touchStartY = at.y;
    setClickNode(nullptr);
    toolDragging = false;
    Node* tool = findTool(at);
    if (!tool) return false;
    // Set before the hook runs, because onToolDropBegan finds the tool to drag through the click
    // node.
    setClickNode(tool);
    if (dropType == TOOL_DROP_BEGAN && !LockManager::getInstance()->getNodeIsLock(tool) &&
        onToolDropBegan(touch)) {
        setClickNode(nullptr);
        toolDragging = true;
    }
    // The touch is claimed even when no drag started, for a locked tool too; otherwise no move or
    // end would follow, and neither a pull nor a tap could be recognised.
    return true;
}

void ToolView::onTouchMoved(Touch* touch, Event*) {
    if (toolDragging) {
        onToolDropMoved(touch);
        return;
    }
    Node* click = getClickNode();
    if (!click || click->getName() == "bg" || dropType != TOOL_DROP_PULL) return;
    Vec2 at = touch->getLocation();
    // A pull counts leftward on a vertical tray and upward on any other. With a screen scale of
    // 1.5 the threshold is 90 points: a touch from y = 100 starts a drag at y = 190. Movement the
    // opposite way is negative and stays below it.
    float pull = isVertical ? touchStartX - at.x : at.y - touchStartY;
    if (pull < kPull * ScreenManager::getInstance()->getScreenSmallScale(680, 1024)) return;
    if (LockManager::getInstance()->getNodeIsLock(click)) return;
    // If the hook declines, the click node stays set, so the next move past the threshold asks
    // again.
    if (onToolDropBegan(touch)) {
        setClickNode(nullptr);
        toolDragging = true;
    }
}

void ToolView::onTouchEnded(Touch* touch, Event*) {
    if (toolDragging) {
        // Cleared before the hook, so the view is no longer in a drag while onToolDropEnded runs.
        toolDragging = false;
        onToolDropEnded(touch);
        return;
    }
    Node* click = getClickNode();
    if (!click) return;
    Vec2 at = touch->getLocation();
    // Truncation makes 50.9 points count as 50, still a tap, while 51 on either axis is not.
    if (std::abs(int(at.x - touchStartX)) > kTapSlack || std::abs(int(at.y - touchStartY)) > kTapSlack)
        return;
    if (click->getName() == "bg") return;
    SoundManager::getInstance()->onPlayEffect("click_btn.mp3");
    if (LockManager::getInstance()->getNodeIsLock(click)) {
        LockManager::getInstance()->onClickNodeLock(click, true);
        return;
    }
    onToolClick(touch);
}

// ---- homes and boxes ----

void ToolView::onInitTool() {
    if (Node* container = getToolNode()) {
        for (Node* group : container->getChildren()) {
            for (Node* tool : group->getChildren()) {
                // Running actions go first; a hop or rocking left alive would move the tool away
                // from its restored home.
                tool->stopAllActions();
                tool->setVisible(true);
                tool->setOpacity(255);
                std::string key = group->getName() + tool->getName();
                for (const TOOLPOSITION& home : homes) {
                    // The tag is part of the match because shadows in one group share the name
                    // "yingzi" and differ by tag. A tool with no matching home still becomes
                    // visible and opaque but keeps its place.
                    if (home.name != key || home.tag != tool->getTag()) continue;
                    tool->setPosition(home.position);
                    tool->setRotation(home.rotation);
                    tool->setColor(Color3B::white());
                    tool->setScale(home.scale);
                }
            }
        }
    }
    // Has to follow the loop, which has just made the open faces visible as well.
    onDecodeHeZiState(nullptr);
}

void ToolView::onDecodeHeZiState(Node*) {
    Node* container = getToolNode();
    if (!container) return;
    for (Node* group : container->getChildren()) {
        for (Node* tool : group->getChildren()) {
            const std::string& name = tool->getName();
            // Skips a bare "kai" or "guan"; the shortest box name has five characters, such as
            // "a1kai".
            if (name.size() <= 4) continue;
            if (endsWith(name, "kai"))
                tool->setVisible(false);
            else if (endsWith(name, "guan"))
                tool->setVisible(true);
            else
                continue;
            bool shown = tool->isVisible();
            forEachYingZi(tool, [shown](Node* shadow) { shadow->setVisible(shown); });
        }
    }
}

// ---- tap feedback ----

void ToolView::onToolClickJump() {
    Node* click = getClickNode();
    if (!click) return;
    // The jump's target is the tool's own position, so it lands where it took off. The shadows
    // stay hidden for the same half second.
    click->runAction(JumpTo::create(kHopSeconds, click->getPosition(), kHopHeight, 1));
    forEachYingZi(click, [](Node* shadow) {
        shadow->runAction(Sequence::create({Hide::create(), DelayTime::create(kHopSeconds), Show::create()}));
    });
}

void ToolView::onToolClickShake() {
    Node* click = getClickNode();
    if (!click) return;
    // Each swing lasts half a second, between -15 and 15 degrees, and repeats until the tool's
    // actions are stopped, as onInitTool does.
    click->runAction(
        RepeatForever::create(Sequence::create({RotateTo::create(0.5, -15), RotateTo::create(0.5, 15)})));
    hideShadows(click);
}

void ToolView::onToolClickMove() {
    Node* click = getClickNode();
    if (!click) return;
    // The lift is relative to the current position, so a second call after the first has finished
    // raises the tool another 30.
    click->runAction(MoveTo::create(0.2, click->getPosition() + Vec2(0, 30)));
    hideShadows(click);
}

void ToolView::onForeverJumpTool(const std::string& name, bool resetFirst) {
    if (resetFirst) onInitTool();
    Node* container = getToolNode();
    if (!container) return;
    for (Node* group : container->getChildren()) {
        for (Node* tool : group->getChildren()) {
            if (tool->getName() != name) continue;
            // Stopped first so that repeated calls don't stack hops. The hop is based on the
            // position at this moment, which is the home if resetFirst was set.
            tool->stopAllActions();
            tool->runAction(
                RepeatForever::create(JumpTo::create(kHopSeconds, tool->getPosition(), kHopHeight, 1)));
            // Opacity rather than visibility: showing a shadow again through setVisible won't
            // bring it back, but onInitTool's opacity reset will.
            forEachYingZi(tool, [](Node* shadow) { shadow->setOpacity(0); });
            return;
        }
    }
}
