/*
 * Turns asset names into paths by probing the root and then each search path, remembering the
 * hits. resolve and read both go through find, which falls back to lookUp when the name is not
 * remembered, and they record a failed name. Changing the root, search paths or packed test
 * empties the memory, because another path may now match first.
 */
#include "engine/core/Resources.h"

#include <filesystem>

#include "engine/core/FileRead.h"

#include "engine/core/Director.h"

namespace engine {

namespace fs = std::filesystem;

Resources& Resources::instance() {
    static Resources resources;
    // A static initialiser, so the handler is added once, on the first call.
    static const int purgeHandler =
        Director::getInstance()->addPurgeHandler([] { resources.forgetFoundNames(); });
    (void)purgeHandler;
    return resources;
}

void Resources::setRoot(const std::string& dir) {
    root_ = dir.empty() ? "." : dir;
    forgetFoundNames();
}

void Resources::addSearchPath(const std::string& folder) {
    searchPaths_.push_back(folder);
    forgetFoundNames();
}

void Resources::clearSearchPaths() {
    searchPaths_.clear();
    forgetFoundNames();
}

void Resources::setPackedFiles(std::function<bool(const std::string& path)> packed) {
    packed_ = std::move(packed);
    forgetFoundNames();
}

bool Resources::exists(const std::string& path) const {
    std::error_code ec;
    // With the error_code overload, a failed file query counts as "not there" instead of throwing.
    return (packed_ && packed_(path)) || fs::is_regular_file(path, ec);
}

std::string Resources::find(const std::string& name) const {
    if (name.empty()) return {};
    // A remembered path is returned without checking the disk again.
    if (auto it = found_.find(name); it != found_.end()) return it->second;
    std::string path = lookUp(name);
    if (!path.empty()) found_.emplace(name, path);
    return path;
}

std::string Resources::lookUp(const std::string& name) const {
    fs::path asked(name);
    if (asked.is_absolute()) return exists(name) ? name : std::string();
    // Compares whole path parts: "a/../b.png" is refused although it stays inside the root, while
    // "a..b.png" passes.
    for (const auto& part : asked)
        if (part == "..") return {};
    auto tryUnder = [&](const fs::path& base) -> std::string {
        std::string p = (base / asked).string();
        return exists(p) ? p : std::string();
    };
    if (auto p = tryUnder(root_); !p.empty()) return p;
    for (const auto& folder : searchPaths_)
        if (auto p = tryUnder(fs::path(root_) / folder); !p.empty()) return p;
    return {};
}

std::string Resources::resolve(const std::string& name) {
    std::string path = find(name);
    if (path.empty()) recordMissing(name);
    return path;
}

bool Resources::read(const std::string& name, std::vector<uint8_t>& out) {
    std::string path = resolve(name);
    if (path.empty()) return false;
    // A packed name can resolve with no file behind it; reading it here then fails and records it.
    if (readFileBytes(path, out)) return true;
    recordMissing(name);  // a file that cannot be read is as good as missing
    return false;
}

void Resources::recordMissing(const std::string& name) {
    if (missingSet_.insert(name).second) missing_.push_back(name);
}

void Resources::clearMissing() {
    missing_.clear();
    missingSet_.clear();
}

}  // namespace engine
