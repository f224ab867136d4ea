#pragma once
// The control bar above the screens: a settings button that fans out home, music, save, common and
// map buttons, the cross-promotion button, and the pulsing next button.
#include <functional>
#include <vector>

#include "engine/core/EventListener.h"
#include "engine/core/Node.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemImage.h"
#include "services/crosspromo/KQAppZhuAnNiuView.h"

class ButtonLayer : public engine::Node {
public:
    static ButtonLayer* getInstance();
    static ButtonLayer* create() { return engine::create<ButtonLayer>(); }
    bool init() override;

    void onRun();
    // Reconfigures the bar for the screen the scene switcher is building.
    void changeScene();
    // Shows or hides the next button; showing it sparkles and chimes, once.
    void setNextVisible(bool visible);
    engine::Node* getNextButton() const { return nextButton.get(); }
    // The window boxes of the bar's buttons that show now (the cross-promotion button included), for
    // screens that lay things out where the bar is not.
    std::vector<engine::Rect> getHudBoxes() const;

    // sender: the tapped button, or null from code (then no click sound).
    void onSetOn(engine::Node* sender);
    void onSetOff(engine::Node* sender);
    void onHome(engine::Node* sender);
    void onMap(engine::Node* sender);
    void onNext(engine::Node* sender);
    void onSave(engine::Node* sender);
    void onCommon(engine::Node* sender);
    void onMusicOn(engine::Node* sender);
    void onMusicOff(engine::Node* sender);

    // The bar slides aside while a tool is dragged, and back.
    void onDropStartAction();
    void onDropEndAction();

    // What the save button opens: the photo pop-up installs itself here at start-up, before the bar
    // is built.
    static void setSaveAction(std::function<void()> action) { saveAction() = std::move(action); }
    KQAppZhuAnNiuView* getZhuAnNiuView() const { return zhuAnNiu.get(); }

    void onEnter() override;

private:
    engine::MenuItem* makeButton(const char* picture, void (ButtonLayer::*action)(engine::Node*));
    // Moves a fan button with its overshooting turn; hides it at the end when asked.
    void fanMove(engine::Node* button, engine::Vec2 target, float angle, bool opening, bool hideAfter);
    void squash(engine::Node* button);
    // Shows the music button that matches the sound switch.
    void showMusicButtons();
    // Moves the bar `away` points to the sides (0: back home).
    void slideBar(float away);
    int crossPromotionSteps(bool opening) const;

    using Button = engine::RefPtr<engine::MenuItem>;
    Button setOnButton, setOffButton, homeButton, musicOnButton, musicOffButton, nextButton, saveButton,
        commonButton, mapButton;
    engine::RefPtr<KQAppZhuAnNiuView> zhuAnNiu;
    engine::RefPtr<engine::Menu> mainMenu, nextMenu;
    float margin = 10.0f;
    engine::Vec2 barHome;

    float scale = 1;  // the small screen scale every button is drawn at
    static std::function<void()>& saveAction();
    engine::RefPtr<engine::TouchListener> listener_;
};
