/*
 * Builds a node tree depth first from a parsed description. Each node is created by its kind, then
 * given the properties common to all kinds, then its children, and the finished node goes back to
 * the caller, which attaches it.
 */
#include "engine/scene/SceneTreeBuilder.h"

#include "engine/ui/Label.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/Sprite.h"

namespace engine {

namespace {

Sprite* makeSprite(const std::string& picture) {
    Sprite* sprite = picture.empty() ? nullptr : Sprite::create(picture);
    return sprite ? sprite : Sprite::create();
}

ProgressBar* makeProgressBar(const SceneNodeDef& def) {
    ProgressBar* bar = def.picture.empty() ? nullptr : ProgressBar::create(def.picture);
    if (!bar) bar = engine::create<ProgressBar>();
    // Set on the fallback bar too, so a bar without its picture still carries the document's
    // percent.
    bar->setPercent(def.percent);
    return bar;
}

Label* makeLabel(const SceneNodeDef& def) {
    Label* label = Label::create(def.text, def.fontSize, def.area.value_or(Size{}));
    label->setTextColor(def.textColor);
    return label;
}

Node* makeNode(const SceneNodeDef& def) {
    // The switch must cover every kind: one without a case would leave this null for the setters
    // below.
    Node* node = nullptr;
    switch (def.kind) {
        case SceneNodeKind::Node:
            node = Node::create();
            break;
        case SceneNodeKind::Sprite:
            node = makeSprite(def.picture);
            break;
        case SceneNodeKind::Text:
            node = makeLabel(def);
            break;
        case SceneNodeKind::Progress:
            node = makeProgressBar(def);
            break;
    }
    node->setName(def.name);
    node->setTag(def.tag);
    node->setPosition(def.position);
    // An unset anchor or size leaves what the kind's own creation gave the node.
    if (def.anchor) node->setAnchorPoint(*def.anchor);
    // A label's size follows its text and area.
    if (def.size && def.kind != SceneNodeKind::Text) node->setContentSize(*def.size);
    node->setScale(def.scale.x, def.scale.y);
    node->setRotation(def.rotation);
    node->setVisible(def.visible);
    node->setOpacity(def.opacity);
    node->setColor(def.color);
    node->setLocalZOrder(def.z);
    // A child's whole subtree is complete before the child is attached, and siblings are added in
    // document order.
    for (const SceneNodeDef& child : def.children)
        node->addChild(makeNode(child), child.z);
    return node;
}

}  // namespace

Node* buildSceneTree(const SceneNodeDef& root) {
    return makeNode(root);
}

}  // namespace engine
