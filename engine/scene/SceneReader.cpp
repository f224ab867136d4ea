/*
 * Resolves a document name to a path, finds or fills the entry for that path in one process-wide
 * map, and hands out the shared parsed document. Trees and timelines both start from that lookup,
 * so they share one parse. A timeline action keeps its own shared pointer, so clearing the map
 * does not pull the document from under a running action.
 */
#include "engine/scene/SceneReader.h"

#include <cstdio>
#include <filesystem>
#include <map>

#include "engine/core/Director.h"
#include "engine/core/Resources.h"
#include "engine/scene/SceneTreeBuilder.h"

namespace engine {

namespace {

// A refused file is remembered too, so that it is not read and parsed again on every use.
struct CacheEntry {
    std::shared_ptr<const SceneDocument> document;
    std::string error;
};

// The flag is set before the handler is added, so the handler's own way back through cache()
// cannot register a second one.
std::map<std::string, CacheEntry>& cache() {
    static std::map<std::string, CacheEntry> entries;
    static bool purgeRegistered = false;
    if (!purgeRegistered) {
        purgeRegistered = true;
        Director::getInstance()->addPurgeHandler([] { SceneReader::clearCache(); });
    }
    return entries;
}

CacheEntry parseFile(const std::string& file, const std::string& path) {
    std::error_code ec;
    auto bytes = std::filesystem::file_size(path, ec);
    if (ec) return {nullptr, "cannot be read"};
    // The size is checked before any bytes are loaded; a file of exactly 8388608 bytes still
    // passes.
    if (bytes > SceneReader::kMaxFileBytes)
        return {nullptr, "larger than " + std::to_string(SceneReader::kMaxFileBytes) + " bytes"};
    std::vector<uint8_t> data;
    if (!Resources::instance().read(file, data)) return {nullptr, "cannot be read"};
    CacheEntry entry;
    entry.document = parseSceneDocument(
        std::string_view(reinterpret_cast<const char*>(data.data()), data.size()), entry.error);
    return entry;
}

}  // namespace

std::shared_ptr<const SceneDocument> SceneReader::loadDocument(const std::string& file) {
    std::string path = Resources::instance().resolve(file);
    // An unresolved name gets no entry, so the next call searches for it again.
    if (path.empty()) {
        std::fprintf(stderr, "SceneReader: %s: not found\n", file.c_str());
        return nullptr;
    }
    auto& entries = cache();
    auto it = entries.find(path);
    // A failed parse is stored as a null document with its reason: later calls print that reason
    // again without touching the file, until the cache is cleared.
    if (it == entries.end()) it = entries.emplace(path, parseFile(file, path)).first;
    if (!it->second.document)
        std::fprintf(stderr, "SceneReader: %s: %s\n", file.c_str(), it->second.error.c_str());
    return it->second.document;
}

Node* SceneReader::loadTree(const std::string& file) {
    auto document = loadDocument(file);
    return document ? buildSceneTree(document->root) : nullptr;
}

TimelineAction* SceneReader::loadTimeline(const std::string& file, bool loop) {
    auto document = loadDocument(file);
    if (!document || !document->timeline) return nullptr;
    return TimelineAction::create(document, loop);
}

std::size_t SceneReader::cachedDocumentCount() {
    return cache().size();
}

void SceneReader::clearCache() {
    cache().clear();
}

}  // namespace engine
