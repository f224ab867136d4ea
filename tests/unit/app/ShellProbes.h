#pragma once
// What the shell tests look at from outside: the button bar's buttons found by their pictures, the
// stored settings file as it lies on disk, and the curtain.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <variant>

#include "app/layers/ButtonLayer.h"
#include "app/layers/EffectLayer.h"
#include "app/screens/LoadingView.h"
#include "engine/storage/Settings.h"
#include "engine/storage/SettingsFormat.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemImage.h"

namespace game::testing {

// The bar button drawn with `picture`, searched in the menus of `bar` (the shared bar by default).
inline engine::MenuItemImage* barButton(const std::string& picture, engine::Node* bar = nullptr) {
    if (!bar) bar = ButtonLayer::getInstance();
    for (engine::Node* child : bar->getChildren()) {
        if (!dynamic_cast<engine::Menu*>(child)) continue;
        for (engine::Node* item : child->getChildren()) {
            auto* button = dynamic_cast<engine::MenuItemImage*>(item);
            if (button && button->getNormalImageName() == picture) return button;
        }
    }
    ADD_FAILURE() << "no bar button " << picture;
    return nullptr;
}

// Where a finger lands to tap a bar button: its position in world coordinates.
inline engine::Vec2 worldPosition(const engine::Node* node) {
    return node->getParent() ? node->getParent()->convertToWorldSpace(node->getPosition())
                             : node->getPosition();
}

// The sound switch as the settings file on disk holds it; nothing when the file is missing, damaged
// or has no such entry.
inline std::optional<bool> storedSoundFlag() {
    std::ifstream file(engine::Settings::instance().getFilePath(), std::ios::binary);
    if (!file) return std::nullopt;
    std::stringstream text;
    text << file.rdbuf();
    auto values = engine::decodeSettings(text.str());
    if (!values) return std::nullopt;
    auto it = values->find("sound_flag");
    if (it == values->end()) return std::nullopt;
    const bool* flag = std::get_if<bool>(&it->second);
    return flag ? std::optional<bool>(*flag) : std::nullopt;
}

inline LoadingView* runningCurtain() {
    for (engine::Node* child : EffectLayer::getInstance()->getChildren())
        if (auto* curtain = dynamic_cast<LoadingView*>(child)) return curtain;
    return nullptr;
}

}  // namespace game::testing
