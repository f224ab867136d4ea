#pragma once
// Loads scene documents (".csb" names, docs/scene-documents.md) through the resource search paths.
// Each file is parsed once; its parsed document is cached (by resolved path) and shared by every
// tree and timeline made from it. The cache is dropped when the director purges cached data.
//
// A missing or malformed file gives null and one line on stderr naming the file and the fault.
#include <cstddef>
#include <memory>
#include <string>

#include "engine/core/Node.h"
#include "engine/scene/SceneDocument.h"
#include "engine/scene/TimelineAction.h"

namespace engine {

class SceneReader {
public:
    // Files larger than this are refused unread.
    static constexpr std::size_t kMaxFileBytes = 8 << 20;

    // A new node tree (autoreleased, not added anywhere); its root's anchor is (0, 0) unless the
    // document sets one.
    static Node* loadTree(const std::string& file);
    // An action that plays the file's timeline from frame 0, once or looping, on the node it is run on
    // (a tree loaded from the same file). Null when the file has no timeline (nothing is logged then).
    static TimelineAction* loadTimeline(const std::string& file, bool loop);
    static std::shared_ptr<const SceneDocument> loadDocument(const std::string& file);

    static std::size_t cachedDocumentCount();
    static void clearCache();
};

}  // namespace engine
