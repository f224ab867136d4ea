#pragma once
// Frame animation: shows a Sprite's frames one after another by swapping its texture.
// The sprite keeps the last frame when the animation ends. Wrap it in RepeatForever to loop for good.
#include <string>
#include <vector>

#include "engine/core/Action.h"
#include "engine/render/Texture.h"

namespace engine {

class Animate : public ActionInterval {
public:
    // Frames given as textures (null entries are dropped). `loops` runs of all frames (at least 1).
    // Null when no frame is left.
    static Animate* createWithTextures(const std::vector<Texture*>& frames, float secondsPerFrame,
                                       unsigned loops = 1) {
        return engine::create<Animate>(frames, secondsPerFrame, loops);
    }
    // Frames given as picture names, loaded through the texture cache; missing pictures are dropped.
    static Animate* create(const std::vector<std::string>& pictures, float secondsPerFrame,
                           unsigned loops = 1);
    bool init(const std::vector<Texture*>& frames, float secondsPerFrame, unsigned loops);

    std::size_t getFrameCount() const { return frames_.size(); }
    void update(float t) override;

private:
    std::vector<RefPtr<Texture>> frames_;
    unsigned loops_ = 1;
};

}  // namespace engine
