#pragma once
// The driver's words for the app's life: `app background` (every finger down is cancelled, as the
// system does, then the app goes to the background) and `app foreground`. A window closed at any
// moment is a script that ends there: the host tears the game down as the window's host does.
class AppDelegate;

namespace hosts {

// `app` must outlive the script run.
void registerAppScriptWords(AppDelegate& app);

}  // namespace hosts
