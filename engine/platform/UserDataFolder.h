#pragma once
// Where the game keeps what it stores between runs (the settings file). Hosts may choose the folder
// (the headless driver's `--data DIR`); otherwise it is the user's XDG data folder.
#include <string>

namespace engine {

class UserDataFolder {
public:
    // An empty folder brings back the default.
    static void set(const std::string& folder);
    // The chosen folder, or $XDG_DATA_HOME/quiltora, or ~/.local/share/quiltora ($HOME, else the
    // account's home folder). It may not exist yet. Empty when there is no absolute home at all.
    static std::string get();
};

}  // namespace engine
