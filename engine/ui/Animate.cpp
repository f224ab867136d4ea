/*
 * Maps the progress of an interval action to one of its frames and puts that texture on the target
 * sprite when it differs.
 */
#include "engine/ui/Animate.h"

#include <algorithm>

#include "engine/render/TextureCache.h"
#include "engine/ui/Sprite.h"

namespace engine {

Animate* Animate::create(const std::vector<std::string>& pictures, float secondsPerFrame, unsigned loops) {
    std::vector<Texture*> frames;
    for (const std::string& name : pictures)
        frames.push_back(TextureCache::instance().load(name));
    return createWithTextures(frames, secondsPerFrame, loops);
}

bool Animate::init(const std::vector<Texture*>& frames, float secondsPerFrame, unsigned loops) {
    for (Texture* frame : frames)
        if (frame) frames_.emplace_back(frame);
    // Keeps update from taking a remainder by zero.
    if (frames_.empty()) return false;
    loops_ = std::max(loops, 1u);
    return initWithDuration(double(std::max(secondsPerFrame, 0.0f)) * frames_.size() * loops_);
}

void Animate::update(float t) {
    auto* sprite = dynamic_cast<Sprite*>(target_);
    if (!sprite) return;
    std::size_t total = frames_.size() * loops_;
    // A small tolerance so that accumulated frame deltas land on the intended frame.
    auto step = std::size_t(double(t) * total + 1e-4);
    // With 4 frames and 2 loops total is 8: t = 0.5 gives step 4, frame 0 of the second run; t = 1
    // gives step 8, held to 7, so frame 3 stays.
    Texture* frame = frames_[std::min(step, total - 1) % frames_.size()].get();
    if (sprite->getTexture() != frame) sprite->setTexture(frame);
}

}  // namespace engine
