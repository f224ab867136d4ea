#include "hosts/monkey/PlayInvariants.h"

#include <unistd.h>

#include <algorithm>
#include <fstream>

#include "app/layers/EffectLayer.h"
#include "app/layers/MainLayer.h"
#include "app/layers/UiLayer.h"
#include "app/screens/LoadingView.h"
#include "app/screens/ScreenManager.h"
#include "app/views/PopupView.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/render/Texture.h"
#include "hosts/driver/NodeFacts.h"
#include "styling/PrintScreenView.h"

namespace hosts {

namespace {
using engine::Node;

// The curtain runs 3 s; half a second more is its slack.
constexpr double kLongestCurtain = 3.5;
// The fly-home takes 0.3 s after the finger goes up.
constexpr double kLongestFlyHome = 1.0;
// Far above what any screen builds (a few thousand nodes, a few hundred MB of pictures), far below
// what a leak reaches in a long run. Process memory includes the sanitizers' own.
constexpr std::size_t kMostNodes = 20000;
constexpr std::size_t kMostTextureBytes = std::size_t(1) << 30;
constexpr std::size_t kMostProcessBytes = std::size_t(6) << 30;

engine::Director* director() {
    return engine::Director::getInstance();
}

std::size_t countNodes(const Node& node) {
    std::size_t count = 1;
    for (const Node* child : node.getChildren())
        count += countNodes(*child);
    return count;
}

std::size_t residentBytes() {
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * std::size_t(sysconf(_SC_PAGESIZE));
}

// A view in the pop-up layer, or one with a dimming backdrop elsewhere: open, or on its way out.
BaseView* asPopup(Node* node) {
    auto* view = dynamic_cast<BaseView*>(node);
    if (!view || view == MainLayer::getInstance()->getUINode()) return nullptr;
    bool popup = view->getParent() == UiLayer::getInstance() || view->getChildByName("grayLayer") != nullptr;
    return popup ? view : nullptr;
}

// Pop-ups sit on the running scene, the pop-up layer or the screen they belong to. `leaving` picks
// the ones on their way out instead of the open ones.
std::vector<Node*> popupsOnScreen(bool leaving) {
    std::vector<Node*> found;
    Node* screen = MainLayer::getInstance()->getUINode();
    for (Node* holder : {static_cast<Node*>(director()->getRunningScene()),
                         static_cast<Node*>(UiLayer::getInstance()), screen})
        if (holder)
            for (Node* child : holder->getChildren())
                if (BaseView* popup = asPopup(child); popup && popup->getIsClose() == leaving)
                    found.push_back(child);
    return found;
}

// Keeps an opening time for every node `now` holds: new ones start at `time`, gone ones are dropped.
// True when one is new.
template <class Opened>
bool follow(std::vector<Opened>& opened, const std::vector<Node*>& now, double time) {
    std::erase_if(opened, [&](const Opened& o) {
        return !o.node || std::find(now.begin(), now.end(), o.node.get()) == now.end();
    });
    std::size_t kept = opened.size();
    for (Node* node : now)
        if (std::none_of(opened.begin(), opened.end(), [&](const Opened& o) { return o.node.get() == node; }))
            opened.push_back({engine::WeakRef<Node>(node), time});
    return opened.size() > kept;
}
}  // namespace

PlayInvariants::PlayInvariants() {
    lastTouch_ = withoutScreen_ = director()->getTotalTime();
    service_ = director()->addFrameService([this] { followFrame(); });
}

PlayInvariants::~PlayInvariants() {
    director()->removeFrameService(service_);
}

void PlayInvariants::followFrame() {
    double now = director()->getTotalTime();
    auto& events = director()->getEventDispatcher();
    if (events.hasTouch(0) || events.hasTouch(1)) lastTouch_ = now;

    std::vector<Node*> curtains;
    for (Node* child : EffectLayer::getInstance()->getChildren())
        if (dynamic_cast<LoadingView*>(child)) curtains.push_back(child);
    bool newCurtain = follow(curtains_, curtains, now);
    follow(popups_, popupsOnScreen(false), now);
    follow(leaving_, popupsOnScreen(true), now);
    if (!frameFault_.empty()) return;
    for (const Opened& curtain : curtains_)
        if (now - curtain.since > kLongestCurtain)
            frameFault_ =
                "a loading curtain is still up " + std::to_string(now - curtain.since) + " s after it came";
    for (const Opened& popup : leaving_)
        if (frameFault_.empty() && popup.node && now - popup.since > kLongestCurtain)
            frameFault_ = "the pop-up " + className(*popup.node.get()) +
                          " is on its way out but still there " + std::to_string(now - popup.since) +
                          " s later";
    // A screen id with a view, and no view for longer than a curtain takes after the last change: a
    // blank window.
    int scene = ScreenManager::getInstance()->currentScene;
    bool wantsView = scene >= SCENE_LOGO && scene <= SCENE_SHOW && scene != SCENE_NO_SCREEN;
    if (!wantsView || newCurtain || scene != lastScene_ || MainLayer::getInstance()->getUINode())
        withoutScreen_ = now;
    lastScene_ = scene;
    if (frameFault_.empty() && now - withoutScreen_ > kLongestCurtain)
        frameFault_ = "no view of screen " + std::to_string(scene) + " for " +
                      std::to_string(now - withoutScreen_) + " s";
    Node* copy = EffectLayer::getInstance()->getChildByName("drop_view");
    if (copy && frameFault_.empty() && now - lastTouch_ > kLongestFlyHome)
        frameFault_ = "the drag copy \"drop_view\" is still there " + std::to_string(now - lastTouch_) +
                      " s after the last finger went up";
}

void PlayInvariants::measure() {
    figures_.nodes = director()->getRunningScene() ? countNodes(*director()->getRunningScene()) : 0;
    figures_.textureBytes = engine::Texture::liveBytes();
    figures_.processBytes = residentBytes();
    figures_.mostNodes = std::max(figures_.mostNodes, figures_.nodes);
    figures_.mostTextureBytes = std::max(figures_.mostTextureBytes, figures_.textureBytes);
    figures_.mostProcessBytes = std::max(figures_.mostProcessBytes, figures_.processBytes);
}

std::string PlayInvariants::check() {
    if (!frameFault_.empty()) return frameFault_;
    std::vector<std::string> screens;
    for (Node* child : MainLayer::getInstance()->getChildren())
        if (dynamic_cast<BaseView*>(child)) screens.push_back(className(*child));
    if (screens.size() > 1) {
        std::string names;
        for (const std::string& name : screens)
            names += (names.empty() ? "" : ", ") + name;
        return std::to_string(screens.size()) + " screen views in the main layer: " + names;
    }
    measure();
    if (figures_.nodes > kMostNodes) return std::to_string(figures_.nodes) + " nodes on stage";
    if (figures_.textureBytes > kMostTextureBytes)
        return std::to_string(figures_.textureBytes >> 20) + " MB of pictures";
    if (figures_.processBytes > kMostProcessBytes)
        return std::to_string(figures_.processBytes >> 20) + " MB of process memory";
    return "";
}

bool PlayInvariants::popupOnScreen() const {
    return std::any_of(popups_.begin(), popups_.end(), [](const Opened& o) { return bool(o.node); }) ||
           std::any_of(leaving_.begin(), leaving_.end(), [](const Opened& o) { return bool(o.node); });
}

std::vector<Node*> PlayInvariants::popupsOpenFor(double seconds) const {
    std::vector<Node*> found;
    double now = director()->getTotalTime();
    for (const Opened& popup : popups_)
        if (popup.node && now - popup.since >= seconds) found.push_back(popup.node.get());
    // Pop-ups with fixed priorities are asked before the others, the lowest first; the rest, the
    // newest first.
    std::reverse(found.begin(), found.end());
    auto priority = [](Node* node) {
        if (auto* popup = dynamic_cast<PopupView*>(node)) return popup->getTouchPriority();
        // The photo pop-up keeps a listener of its own, asked before every other pop-up.
        if (dynamic_cast<PrintScreenView*>(node)) return PrintScreenView::kTouchPriority;
        return 0;
    };
    std::stable_sort(found.begin(), found.end(), [&](Node* a, Node* b) { return priority(a) < priority(b); });
    return found;
}

}  // namespace hosts
