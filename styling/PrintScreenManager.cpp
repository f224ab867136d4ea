#include "styling/PrintScreenManager.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/layers/BgLayer.h"
#include "app/layers/MainLayer.h"
#include "app/layers/UiLayer.h"
#include "app/screens/ScreenManager.h"
#include "app/views/BaseView.h"
#include "engine/core/CompositeActions.h"
#include "engine/core/Director.h"
#include "engine/core/InstantActions.h"
#include "engine/core/Scene.h"
#include "engine/core/TimedActions.h"
#include "engine/render/RenderCanvas.h"
#include "engine/ui/Sprite.h"
#include "services/HostChannel.h"
#include "state/album/AlbumStore.h"
#include "styling/PrintScreenView.h"

using namespace engine;

namespace {
constexpr double kHostDelay = 0.3;
// The window's own clear colour, so the photo shows what the window shows.
constexpr Color4B kWindowClear{0, 0, 0, 255};

// The show stage's camera button, while the stage is the current screen.
Node* stageCamera() {
    if (ScreenManager::getInstance()->currentScene != SCENE_SHOW) return nullptr;
    auto* screen = dynamic_cast<BaseView*>(MainLayer::getInstance()->getUINode());
    Node* stage = screen ? screen->getUINode() : nullptr;
    return stage ? stage->findDescendantByName("xiangji") : nullptr;
}

// Runs `call` on the running scene after `delay` seconds (at the next frame for 0).
void later(double delay, std::function<void()> call) {
    if (Scene* scene = Director::getInstance()->getRunningScene())
        scene->runAction(Sequence::create({DelayTime::create(delay), CallFunc::create(std::move(call))}));
}
}  // namespace

// The file of one picture: the host calls made for it run once it is written, and never when the
// writing failed, so the host is not sent to a file that is not there; the player is told instead.
struct PrintScreenManager::Write {
    enum State { WAITING, WRITTEN, FAILED } state = WAITING;
    std::vector<int> actionsAfterWrite;
};

PrintScreenManager::PrintScreenManager() = default;
PrintScreenManager::~PrintScreenManager() = default;

PrintScreenManager* PrintScreenManager::getInstance() {
    static PrintScreenManager* manager = new PrintScreenManager();
    return manager;
}

RenderCanvas* PrintScreenManager::printScreen() {
    isSaved = false;
    isInAlbum = false;
    Size win = Director::getInstance()->getWinSize();
    int width = int(win.width), height = int(win.height);
    // One canvas for the run; a window that changed size gets a new one of its size, and so does a
    // renderer that was started again (the old canvas's target went with the old one).
    bool usable = screenCanvas && screenCanvas->getPixelWidth() == width &&
                  screenCanvas->getPixelHeight() == height && screenCanvas->getTexture()->getSDLTexture();
    if (!usable) screenCanvas = RenderCanvas::create(width, height);
    if (!screenCanvas) return nullptr;
    Node* camera = stageCamera();
    bool cameraShown = camera && camera->isVisible();
    if (camera) camera->setVisible(false);
    // A banner lifts the screen above it; the photo is the screen in its own place, with no band
    // where the banner was.
    Node* screen = MainLayer::getInstance();
    Vec2 screenPlace = screen->getPosition();
    screen->setPosition(screenPlace.x, 0);
    screenCanvas->begin();
    screenCanvas->clear(kWindowClear);
    for (Node* layer : std::initializer_list<Node*>{BgLayer::getInstance(), screen, UiLayer::getInstance()})
        screenCanvas->drawNode(layer);
    screenCanvas->end();
    screen->setPosition(screenPlace);
    if (camera) camera->setVisible(cameraShown);
    return screenCanvas.get();
}

void PrintScreenManager::savePrintScreen() {
    hostAction = HOST_SAVE;
    // The child's album keeps every photo taken, whatever becomes of the host's copy.
    if (!isInAlbum && screenCanvas) {
        isInAlbum = true;
        album::keepPhoto(screenCanvas->newImage());
    }
    beginSavePrintScreen();
}

void PrintScreenManager::sendEmailPrintScreen() {
    hostAction = HOST_EMAIL;
    beginSavePrintScreen();
}

void PrintScreenManager::beginSavePrintScreen() {
    if (!isSaved) {
        HostChannel* host = HostChannel::current();
        std::optional<std::string> path =
            host ? host->callString("getSDPictures", "()Ljava/lang/String;") : std::nullopt;
        // No path, or no picture to write: nothing is written and the host is asked nothing.
        if (!path || path->empty() || !screenCanvas) {
            PrintScreenView::showFailed(hostAction);
            return;
        }
        auto pending = std::make_shared<Write>();
        write = pending;
        screenCanvas->saveToFileDeferred(*path, [this, pending](bool saved) {
            pending->state = saved ? Write::WRITTEN : Write::FAILED;
            std::vector<int> actions;
            actions.swap(pending->actionsAfterWrite);
            for (int action : actions)
                if (saved)
                    later(0, [this, action] { savePrintScreening(action); });
                else
                    failed(pending, action);
        });
    }
    isSaved = true;
    // The call carries its own action: a second button pressed before it runs asks for its own.
    later(kHostDelay, [this, action = hostAction, pending = write] {
        switch (pending->state) {
            case Write::WRITTEN:
                savePrintScreening(action);
                break;
            case Write::WAITING:
                pending->actionsAfterWrite.push_back(action);
                break;
            case Write::FAILED:
                failed(pending, action);
                break;
        }
    });
}

void PrintScreenManager::failed(const std::shared_ptr<Write>& pending, int action) {
    // The next press asks for a new path and writes again.
    if (write == pending) isSaved = false;
    PrintScreenView::showFailed(action);
}

void PrintScreenManager::savePrintScreening(int action) {
    HostChannel* host = HostChannel::current();
    if (!host) return;
    PrintScreenView::showWritten();
    if (action == HOST_SAVE) host->callVoid("savePrintScreen", "()V");
    if (action == HOST_EMAIL) host->callVoid("sendEmailPrintScreen", "()V");
}
