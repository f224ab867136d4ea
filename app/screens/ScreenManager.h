#pragma once
// Knows which screen shows, replaces it by the next (optionally under the loading curtain), and scales
// the 680 × 1024 design to the window.
#include "app/screens/SceneIds.h"
#include "engine/core/Node.h"

class ScreenManager {
public:
    static ScreenManager* getInstance();

    void changeScene(int scene, bool withCurtain);
    // Builds the view of currentScene into the main layer.
    void loadingCallBack();

    // Cover, fit and stretch scales of a w × h design on the window.
    float getScreenBigScale(float w, float h) const;
    float getScreenSmallScale(float w, float h) const;
    float getScreenFullScaleX(float w) const;
    float getScreenFullScaleY(float h) const;
    // The node's effective on-screen scale: its own times every ancestor's.
    float getScreenNodeScaleX(const engine::Node* node) const;
    float getScreenNodeScaleY(const engine::Node* node) const;
    // Whether every ancestor is visible (the node's own flag is not looked at).
    bool getScreenNodeVisible(const engine::Node* node) const;

    int currentScene = SCENE_NONE;

private:
    ScreenManager() = default;
    // Steps of a change with the curtain.
    void clearForCurtain();
};
