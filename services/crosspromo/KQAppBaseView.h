#pragma once
// Base of the publisher's cross-promotion views: pop-ups asked for touches before every other one,
// and the filling of their icon slots from the app list. A slot is a node with a text child "name"
// and a picture child "icon" (an 80-point-wide placeholder); its tag holds the id of the app it shows.
#include <string>
#include <utility>
#include <vector>

#include "app/views/PopupView.h"
#include "engine/core/Ref.h"

class KQAppBaseView : public SUIADView {
public:
    // A view that `hidesBanner` hides the banner while it is on stage and shows it again after, if
    // it was wanted (the exit dialog, the full list).
    explicit KQAppBaseView(bool hidesBanner = false) : hidesBanner_(hidesBanner) {}
    void onEnter() override;
    void onExit() override;

    // Shows apps in the container's slots: chosen at random over the whole list, or in list order from
    // position `start`. While the list is loading or empty it hides every slot and tries again after
    // a second (at most one such wait per container).
    void addApp(engine::Node* container, bool randomOrder, int start);
    // Puts the app's icon into the slot, or a spinner while the icon is on its way (at most one wait
    // per slot; it ends when the slot shows another app, leaves the stage or the icon is given up).
    void addAppPng(engine::Node* slot, int id);

    // The picture of `stem` with words in the current language: "STEM_WORD.png" (LanguageManager.h).
    static std::string wordsPicture(const std::string& stem);
    // Gives a picture node the words picture of `stem`; anything else is left alone.
    static void setWordsPicture(engine::Node* node, const std::string& stem);

    // Opens the full list of more games on the running scene.
    static void openAppView();
    // The slot of `container` with a child under the world point, if any.
    engine::Node* findSlotAt(engine::Node* container, engine::Vec2 point) const;

protected:
    // Loads the view's tree on the 680 × 1024 design, makes it the UI node and adds it; null when
    // the document is missing.
    engine::Node* addUINode(const std::string& file, int align, int scale);
    // Slide in from the left (touches wait for it), and out to the left and away.
    void addComeAction();
    void addExitAction();
    // The empty state beside a container ("kong", a sibling) shows while the container shows no app.
    static void showEmptyState(engine::Node* container, bool empty);
    // Whether the view has finished sliding in.
    bool isSettled() const { return getOpacity() == 255; }

private:
    // The icon's scale as the slot tree made it: icons are fitted to 80 points from it, not from the
    // scale an earlier icon left.
    float placeholderScale(engine::Node* icon);

    std::vector<std::pair<engine::WeakRef<engine::Node>, float>> placeholderScales_;
    bool hidesBanner_;
    bool bannerWanted_ = false;
};
