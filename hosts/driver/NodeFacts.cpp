/*
 * Answers questions about one node without changing it. Picture, text and percent come from a
 * dynamic_cast to the widget types that carry them, and a node of another type gives nullopt. The
 * two world positions start from different coordinate spaces, which decides which node does the
 * conversion.
 */
#include "hosts/driver/NodeFacts.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/ui/Label.h"
#include "engine/ui/MenuItemImage.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/Sprite.h"

namespace hosts {

std::string className(const engine::Node& node) {
    const char* mangled = typeid(node).name();
    int status = 0;
    // __cxa_demangle returns a malloc'ed buffer, so the pointer releases it with std::free.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    auto colons = name.rfind("::");
    return colons == std::string::npos ? name : name.substr(colons + 2);
}

std::optional<std::string> pictureOf(const engine::Node& node) {
    if (auto* button = dynamic_cast<const engine::MenuItemImage*>(&node)) return button->getNormalImageName();
    auto* sprite = dynamic_cast<const engine::Sprite*>(&node);
    if (!sprite || !sprite->getTexture()) return std::nullopt;
    return sprite->getTexture()->getName();
}

std::optional<std::string> textOf(const engine::Node& node) {
    auto* label = dynamic_cast<const engine::Label*>(&node);
    return label ? std::optional(label->getString()) : std::nullopt;
}

std::optional<float> percentOf(const engine::Node& node) {
    auto* bar = dynamic_cast<const engine::ProgressBar*>(&node);
    return bar ? std::optional(bar->getPercent()) : std::nullopt;
}

bool pictureIsFile(const std::string& picture, const std::string& file) {
    if (file.empty() || picture.size() < file.size()) return false;
    if (picture.compare(picture.size() - file.size(), file.size(), file) != 0) return false;
    // The match must start at a folder boundary: for "b.png", "ui/b.png" has '/' at 8 - 5 - 1 = 2
    // and matches, while "ab.png" has 'a' at 0 and does not. Equal sizes are accepted first, or
    // the index would wrap below zero.
    return picture.size() == file.size() || picture[picture.size() - file.size() - 1] == '/';
}

bool isShown(const engine::Node& node) {
    for (const engine::Node* n = &node; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

engine::Vec2 worldAnchor(const engine::Node& node) {
    const engine::Node* parent = node.getParent();
    // A position is given in the parent's space, so the parent converts it; without a parent it is
    // taken as a world position already.
    return parent ? parent->convertToWorldSpace(node.getPosition()) : node.getPosition();
}

engine::Vec2 worldCentre(const engine::Node& node) {
    engine::Size size = node.getContentSize();
    // The content size is in the node's own space, so here the node itself converts.
    return node.convertToWorldSpace({size.width * 0.5f, size.height * 0.5f});
}

}  // namespace hosts
