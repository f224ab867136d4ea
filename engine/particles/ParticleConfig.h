#pragma once
// The settings of a particle emitter, read from a ".plist" property list in the common
// particle-designer layout (a top-level <dict> of <key>/<real|integer|string|true|false> pairs).
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Geometry.h"

namespace engine {

struct ParticleColor {
    float r = 0, g = 0, b = 0, a = 0;  // 0..1
};

enum class EmitterMode { Gravity, Radius };

// Where particles live once emitted: left behind in the world, left behind in the emitter's parent,
// or carried along with the emitter.
enum class ParticlePositionType { Free, Relative, Grouped };

struct ParticleConfig {
    int maxParticles = 0;
    float duration = -1;  // seconds of emission; -1 = forever
    float life = 0, lifeVariance = 0;
    float angle = 0, angleVariance = 0;  // degrees, counter-clockwise from +x as in the designer
    EmitterMode mode = EmitterMode::Gravity;

    // Gravity mode.
    Vec2 gravity;
    float speed = 0, speedVariance = 0;
    float tangentialAccel = 0, tangentialAccelVariance = 0;
    float radialAccel = 0, radialAccelVariance = 0;

    // Radius mode.
    float startRadius = 0, startRadiusVariance = 0;
    float endRadius = 0, endRadiusVariance = 0;
    float rotatePerSecond = 0, rotatePerSecondVariance = 0;

    float startSize = 0, startSizeVariance = 0;
    float endSize = kEndSizeEqualsStart, endSizeVariance = 0;
    float startSpin = 0, startSpinVariance = 0;
    float endSpin = 0, endSpinVariance = 0;
    ParticleColor startColor, startColorVariance, endColor, endColorVariance;
    Vec2 sourcePositionVariance;
    ParticlePositionType positionType = ParticlePositionType::Free;

    std::string textureFile;
    // OpenGL blend factors as the designer writes them (1 = ONE, 770 = SRC_ALPHA, 771 = ONE_MINUS_SRC_ALPHA).
    int blendSource = kGlSrcAlpha, blendDestination = kGlOneMinusSrcAlpha;

    static constexpr float kEndSizeEqualsStart = -1;
    static constexpr int kGlOne = 1, kGlSrcAlpha = 770, kGlOneMinusSrcAlpha = 771;
    // A file asking for more is refused: the pool is allocated up front.
    static constexpr int kMaxParticlesLimit = 10000;

    // Particles per second: the pool refills once per lifespan.
    float emissionRate() const { return life > 0 ? float(maxParticles) / life : 0; }
    bool isAdditive() const { return blendDestination == kGlOne; }
};

// Reads a property list; on failure returns false and sets `error` to a one-line reason.
bool readParticleConfig(std::string_view xml, ParticleConfig& out, std::string& error);

}  // namespace engine
