/*
 * Turns the text of a node path into steps and walks a scene by them. parse cuts the text at
 * slashes and hands each piece to parseStep; resolve later takes the steps in order, using findIn
 * and matches to go from one node to the next. A parsed path holds no node pointers, so it can be
 * resolved again after the scene has changed. Both stages return nothing on failure and put the
 * reason in the caller's string.
 */
#include "hosts/driver/NodePath.h"

#include <charconv>

#include "hosts/driver/NodeFacts.h"

namespace hosts {

namespace {
std::optional<int> parseTag(std::string_view text) {
    int tag = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), tag);
    // from_chars stops at the first character that is not part of the number, so the end test is
    // what refuses "12a"; a tag too large for an int comes back as an error.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return tag;
}
}  // namespace

std::optional<NodePath> NodePath::parse(std::string_view text, std::string& error) {
    NodePath path;
    path.text_ = text;
    // No steps are stored for ".", which makes resolve return the scene itself.
    if (text == ".") return path;
    if (text.empty() || (text.front() == '/' && !text.starts_with("//"))) {
        error = "a path is \".\", or steps from the running scene: \"name/child\" or \"//descendant\"";
        return std::nullopt;
    }
    std::size_t pos = 0;
    while (true) {
        bool anyDepth = text.substr(pos).starts_with("//");
        // Skips the separator that pos stands on; the first step may have none. "a//b/c" gives "a"
        // from 0, then "//" at 1 moves pos to 3 for "b" at any depth, then "/" at 4 moves it to 5
        // for "c". A trailing slash leaves an empty step, which parseStep refuses.
        pos += anyDepth ? 2 : (pos == 0 ? 0 : 1);
        std::size_t end = text.find('/', pos);
        auto step = parseStep(text.substr(pos, end - pos), anyDepth, error);
        if (!step) return std::nullopt;
        path.steps_.push_back(std::move(*step));
        if (end == std::string_view::npos) return path;
        pos = end;
    }
}

std::optional<NodePath::Step> NodePath::parseStep(std::string_view text, bool anyDepth, std::string& error) {
    Step step;
    step.anyDepth = anyDepth;
    step.spelled = text;
    if (text.empty() || text == "." || text == "..") {
        error = text.empty() ? "a path has an empty step" : "\"" + step.spelled + "\" is not a step";
        return std::nullopt;
    }
    auto need = [&](std::string_view rest, const char* what) {
        if (rest.empty()) error = "\"" + step.spelled + "\" needs " + what;
        return !rest.empty();
    };
    auto takeTag = [&](std::string_view rest) {
        auto tag = parseTag(rest);
        if (!tag) error = "\"" + step.spelled + "\": the tag must be a whole number";
        step.tag = tag.value_or(0);
        return tag.has_value();
    };
    char sigil = text.front();
    std::string_view rest = text.substr(1);
    if (sigil == '@') {
        step.match = Step::Match::ClassName;
        step.text = rest;
        return need(rest, "a class name") ? std::optional(step) : std::nullopt;
    }
    if (sigil == '%') {
        step.match = Step::Match::Picture;
        step.text = rest;
        return need(rest, "a picture file") ? std::optional(step) : std::nullopt;
    }
    if (sigil == '#') {
        step.match = Step::Match::Tag;
        return takeTag(rest) ? std::optional(step) : std::nullopt;
    }
    // The first '#' splits the step, so "coin#3" is the name "coin" with tag 3, and "a#b#3" fails
    // because "b#3" is not a number.
    auto hash = text.find('#');
    step.text = text.substr(0, hash);
    if (hash == std::string_view::npos) return step;
    step.match = Step::Match::NameAndTag;
    return takeTag(text.substr(hash + 1)) ? std::optional(step) : std::nullopt;
}

bool NodePath::matches(const Step& step, const engine::Node& node) {
    switch (step.match) {
        case Step::Match::Name:
            return node.getName() == step.text;
        case Step::Match::NameAndTag:
            return node.getName() == step.text && node.getTag() == step.tag;
        case Step::Match::Tag:
            return node.getTag() == step.tag;
        case Step::Match::ClassName:
            return className(node) == step.text;
        case Step::Match::Picture: {
            auto picture = pictureOf(node);
            return picture && pictureIsFile(*picture, step.text);
        }
    }
    return false;
}

engine::Node* NodePath::findIn(const Step& step, const engine::Node& parent) {
    for (engine::Node* child : parent.getChildren()) {
        // A child is tested before its own descendants, and its whole subtree before the next
        // sibling; this order decides which node wins when several match.
        if (matches(step, *child)) return child;
        if (step.anyDepth)
            if (engine::Node* found = findIn(step, *child)) return found;
    }
    return nullptr;
}

engine::Node* NodePath::resolve(engine::Node* scene, std::string& why) const {
    if (!scene) {
        why = "there is no running scene";
        return nullptr;
    }
    engine::Node* node = scene;
    std::string walked;  // the steps matched so far; empty for the scene itself
    for (const Step& step : steps_) {
        // The first match is final. With two children named "a", "a/b" looks for "b" under the
        // first one alone.
        node = findIn(step, *node);
        if (!node) {
            why =
                "nothing matches \"" + step.spelled + "\" under \"" + (walked.empty() ? "." : walked) + "\"";
            return nullptr;
        }
        // Rebuilds the path as written for the message: after "a" and an any-depth "b" it reads
        // "a//b".
        walked += (step.anyDepth ? "//" : walked.empty() ? "" : "/") + step.spelled;
    }
    return node;
}

}  // namespace hosts
