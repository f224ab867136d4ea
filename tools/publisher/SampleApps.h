#pragma once
// The publisher's catalogue as the stand-in serves it: a dozen made-up children's apps and the game.
#include <cstdint>
#include <string>
#include <vector>

namespace publisher {

enum class IconShape { Circle, Star, Heart, Flower, Drop, Moon, Diamond, Cloud };

struct SampleApp {
    std::string bag;     // the Android package id
    std::string name;    // English
    std::string nameZh;  // Chinese, for the Chinese storefront
    uint32_t colour;     // 0xRRGGBB, the icon's background
    IconShape shape;
};

// In the order the app list names them; the game itself is among them, as on the real service.
const std::vector<SampleApp>& sampleApps();

}  // namespace publisher
