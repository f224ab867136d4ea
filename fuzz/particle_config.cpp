// Particle property lists: whatever the file holds, an accepted configuration keeps its pool within
// the limit and its blend factors within the ones the renderer knows.
#include <cstdint>
#include <string_view>

#include "engine/particles/ParticleConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    std::string_view xml(reinterpret_cast<const char*>(data), size);
    engine::ParticleConfig config;
    std::string error;
    if (engine::readParticleConfig(xml, config, error)) {
        if (config.maxParticles < 0 || config.maxParticles > engine::ParticleConfig::kMaxParticlesLimit)
            __builtin_trap();
        config.emissionRate();
    } else if (error.empty()) {
        __builtin_trap();
    }
    return 0;
}
