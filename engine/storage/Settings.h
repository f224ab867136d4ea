#pragma once
// Values the game keeps between runs, typed and under string keys, in one small file in the user's
// data folder (engine::UserDataFolder). Every set rewrites the file atomically, so a crash leaves
// either the old file or the new one. A missing or damaged file reads as defaults; a write that
// cannot reach the disk keeps the value in memory for the rest of the run. Main thread only.
#include <optional>
#include <string>

#include "engine/storage/SettingsFormat.h"

namespace engine {

class Settings {
public:
    static Settings& instance();

    // A value stored under `key` with another type reads as the default.
    bool getBool(const std::string& key, bool fallback);
    int getInt(const std::string& key, int fallback);
    std::string getString(const std::string& key, const std::string& fallback);

    // Each returns whether the file on disk now holds the value.
    bool setBool(const std::string& key, bool value);
    bool setInt(const std::string& key, int value);
    bool setString(const std::string& key, const std::string& value);

    // Where the file lives; "" brings back the user's data folder. Values are read from there next.
    void setFolder(const std::string& folder);
    // Empty when there is no data folder: the values then last for the run only.
    std::string getFilePath() const;
    // Forgets what is in memory and reads the file again at the next access (a fresh run).
    void reload() { loadedFrom_.reset(); }

private:
    Settings() = default;
    void ensureLoaded();
    template <class T>
    T get(const std::string& key, const T& fallback);
    bool set(const std::string& key, SettingValue value);

    SettingMap values_;
    // The folder the values in memory came from; empty optional until the first access.
    std::optional<std::string> loadedFrom_;
};

}  // namespace engine
