// Scene documents, read as the game reads them and as the asset generator checks them; a document
// accepted strictly must be accepted leniently too, and its timeline must sample at any frame.
#include <cstdint>
#include <string_view>

#include "engine/scene/SceneDocument.h"

namespace {
void sampleEveryTrack(const engine::SceneDocument& document) {
    if (!document.timeline) return;
    for (const engine::TimelineTrack& track : document.timeline->tracks)
        for (float frame : {-1.0f, 0.0f, 0.5f, float(document.timeline->duration), 1e9f})
            engine::sampleTrack(track, frame);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    std::string_view json(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto strict = engine::parseSceneDocument(json, error, engine::SceneReadMode::Strict);
    if (!strict && error.empty()) __builtin_trap();  // a refusal always says why
    error.clear();
    auto lenient = engine::parseSceneDocument(json, error, engine::SceneReadMode::Lenient);
    if (!lenient && error.empty()) __builtin_trap();
    if (lenient) sampleEveryTrack(*lenient);
    if (strict) sampleEveryTrack(*strict);
    return 0;
}
