#pragma once
// A bar that shows the left `percent` of its picture (0 shows nothing, 100 all of it).
#include "engine/ui/Sprite.h"

namespace engine {

class ProgressBar : public Sprite {
public:
    // Null when the picture is missing or undecodable.
    static ProgressBar* create(const std::string& file) { return engine::create<ProgressBar>(file); }
    using Sprite::init;

    // Clamped to 0..100.
    void setPercent(float percent);
    float getPercent() const { return percent_; }

    void draw(Renderer& renderer, const VisitState& self) override;

private:
    float percent_ = 100;
};

}  // namespace engine
