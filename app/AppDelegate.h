#pragma once
// The game's application object: the host calls it when the app has launched and when it goes to
// the background or comes back.
class AppDelegate {
public:
    // Builds the root scene and shows the first screen. Returns true.
    bool applicationDidFinishLaunching();
    // The frame loop stops in the background and starts again in the foreground.
    void applicationDidEnterBackground();
    void applicationWillEnterForeground();
};
