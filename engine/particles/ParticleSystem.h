#pragma once
// A particle emitter made from a ".plist" file in the common particle-designer layout. Particles live
// in a pool sized at creation, so a running emitter allocates nothing; they are drawn as one
// textured quad each, in one batch. Random values come from the C library's rand(), so a seeded run
// repeats exactly.
//
// The picture is `textureFileName`, looked up first beside the ".plist" file and then through the
// search paths; an embedded picture (`textureImageData`) is not read, and without a picture the
// particles are plain coloured squares. The emitter sits at the node's origin; the file's
// `sourcePositionx/y` (the designer's canvas position) is not used.
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/particles/ParticleConfig.h"
#include "engine/render/Texture.h"

namespace engine {

class ParticleSystem : public Node {
public:
    // Null (and one line on stderr) for a missing or malformed file.
    static ParticleSystem* create(const std::string& file) { return engine::create<ParticleSystem>(file); }
    static ParticleSystem* createWithConfig(const ParticleConfig& config) {
        return engine::create<ParticleSystem>(config);
    }
    bool init(const std::string& file);
    bool init(const ParticleConfig& config);

    // Once a finite emission is over and its last particle has died, the emitter removes itself.
    void setAutoRemoveOnFinish(bool autoRemove) { autoRemove_ = autoRemove; }
    bool isAutoRemoveOnFinish() const { return autoRemove_; }

    // Ends emission; live particles play out.
    void stopSystem();
    // Kills every particle and starts emitting again from the beginning.
    void resetSystem();
    bool isActive() const { return active_; }
    int getParticleCount() const { return count_; }
    const ParticleConfig& getConfig() const { return config_; }
    Texture* getTexture() const { return texture_.get(); }

    // Advances emission and particles; scheduled every frame while the emitter is on stage.
    void update(float dt);
    void onEnter() override;
    void draw(Renderer& renderer, const VisitState& self) override;

private:
    struct Particle {
        Vec2 position;  // in the emitter's space, relative to where it was born
        Vec2 birth;     // the emitter's origin at birth, in the space its position type keeps
        Vec2 velocity;  // gravity mode
        float radialAccel, tangentialAccel;
        float angle, degreesPerSecond, radius, deltaRadius;  // radius mode (radians)
        float size, deltaSize;
        float rotation, deltaRotation;
        ParticleColor color, deltaColor;
        float timeToLive;
    };

    void emit(Vec2 birth);
    void advance(Particle& p, float dt) const;
    Vec2 emitterOrigin() const;
    // Where a particle's birth point lies in the emitter's space now.
    AffineTransform birthToLocal(const VisitState& self) const;

    ParticleConfig config_;
    RefPtr<Texture> texture_;
    std::vector<Particle> particles_;
    int count_ = 0;
    bool active_ = true;
    bool autoRemove_ = false;
    float elapsed_ = 0;
    float emitCounter_ = 0;
};

}  // namespace engine
