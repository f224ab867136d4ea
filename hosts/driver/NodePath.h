#pragma once
// Node paths of the driver's scripts. "." is the running scene; otherwise steps separated by "/" walk
// down from it, each matching the first direct child, and a step after "//" matches the first
// descendant (depth first, in child order). A step is `name`, `name#tag`, `#tag`, `@ClassName` or
// `%file.png` (a sprite or image button showing that picture file).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Node.h"

namespace hosts {

class NodePath {
public:
    // Null and `error` for a malformed path (an empty step, a tag that is not a whole number…).
    static std::optional<NodePath> parse(std::string_view text, std::string& error);

    // The node the path names under `scene`, or null and which step found nothing.
    engine::Node* resolve(engine::Node* scene, std::string& why) const;

    const std::string& text() const { return text_; }

private:
    struct Step {
        enum class Match { Name, NameAndTag, Tag, ClassName, Picture };
        Match match = Match::Name;
        bool anyDepth = false;
        std::string text;  // the name, class or file
        int tag = 0;
        std::string spelled;  // as written, for messages
    };
    static std::optional<Step> parseStep(std::string_view text, bool anyDepth, std::string& error);
    static bool matches(const Step& step, const engine::Node& node);
    static engine::Node* findIn(const Step& step, const engine::Node& parent);

    std::string text_;
    std::vector<Step> steps_;
};

}  // namespace hosts
