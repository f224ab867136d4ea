/*
 * Serves typed settings from an in-memory map that mirrors one file. Reads and writes both go
 * through ensureLoaded first, which refills the map when the data folder differs from the one it
 * was loaded from. Reads then look only at the map, while a write changes the map and saves all of
 * it.
 */
#include "engine/storage/Settings.h"

#include <filesystem>

#include "engine/core/AtomicFile.h"
#include "engine/core/FileRead.h"
#include "engine/platform/UserDataFolder.h"

namespace engine {

namespace {
constexpr const char* kFileName = "settings.txt";
// Far above anything the game stores; a bigger file is not ours.
constexpr std::size_t kMaxFileBytes = 1 << 20;
}  // namespace

Settings& Settings::instance() {
    static Settings* settings = new Settings();  // lives for the whole process
    return *settings;
}

std::string Settings::getFilePath() const {
    std::string folder = UserDataFolder::get();
    return folder.empty() ? "" : (std::filesystem::path(folder) / kFileName).string();
}

void Settings::setFolder(const std::string& folder) {
    UserDataFolder::set(folder);
}

void Settings::ensureLoaded() {
    // The host may choose another folder at any time before the game reads (the driver's --data).
    std::string folder = UserDataFolder::get();
    // An empty optional equals no string, not even "", so the first access and the one after
    // reload() get past this check.
    if (loadedFrom_ == folder) return;
    // Recorded before reading, so a missing or undecodable file is not tried again on every
    // access.
    loadedFrom_ = folder;
    // Cleared before the empty-folder return, so values from the previous folder do not carry
    // over.
    values_.clear();
    if (folder.empty()) return;
    removeLeftoverTemporaries(getFilePath());
    auto text = readFileText(getFilePath(), kMaxFileBytes);
    auto decoded = text ? decodeSettings(*text) : std::nullopt;
    values_ = decoded ? std::move(*decoded) : SettingMap();
}

template <class T>
T Settings::get(const std::string& key, const T& fallback) {
    ensureLoaded();
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    // The stored type must match exactly: after setInt("x", 1), getBool("x", false) finds an int
    // and returns false.
    const T* value = std::get_if<T>(&it->second);
    return value ? *value : fallback;
}

bool Settings::set(const std::string& key, SettingValue value) {
    // Saving replaces the whole file, so the entries already in it must be in the map first or
    // they would be lost.
    ensureLoaded();
    values_[key] = std::move(value);
    std::string file = getFilePath();
    // The value stays in the map and can still be read, though nothing was saved.
    if (file.empty()) return false;
    std::error_code ignored;  // a folder that cannot be made fails the write below
    std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ignored);
    return writeFileAtomically(file, encodeSettings(values_), 0600);
}

bool Settings::getBool(const std::string& key, bool fallback) {
    return get(key, fallback);
}
int Settings::getInt(const std::string& key, int fallback) {
    return get(key, fallback);
}
std::string Settings::getString(const std::string& key, const std::string& fallback) {
    return get(key, fallback);
}

bool Settings::setBool(const std::string& key, bool value) {
    return set(key, value);
}
bool Settings::setInt(const std::string& key, int value) {
    return set(key, value);
}
bool Settings::setString(const std::string& key, const std::string& value) {
    return set(key, value);
}

}  // namespace engine
