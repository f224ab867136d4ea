#pragma once
// Where the game keeps what it stores between runs (the settings file). Hosts may choose the folder
// (the headless driver's `--data DIR`); otherwise it is the user's XDG data folder.
#include <string>

namespace engine {

class UserDataFolder {
public:
    // An empty folder brings back the default.
    static void set(const std::string& folder);
    // The chosen folder, or $XDG_DATA_HOME/quiltora, or ~/.local/share/quiltora. It may not exist yet.
    static std::string get();
};

}  // namespace engine
