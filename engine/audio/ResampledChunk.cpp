/*
 * Builds the copy by stepping `pitch` source frames for each output frame and blending the two
 * neighbours; the source is only read.
 */
#include "engine/audio/ResampledChunk.h"

#include <SDL2/SDL_mixer.h>

#include <algorithm>

namespace engine {

Mix_Chunk* resampleChunk(const Mix_Chunk& source, float pitch) {
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    if (!Mix_QuerySpec(&frequency, &format, &channels) || format != AUDIO_S16SYS || channels <= 0)
        return nullptr;
    const auto* in = reinterpret_cast<const Sint16*>(source.abuf);
    const Uint32 inFrames = source.alen / (sizeof(Sint16) * channels);
    // 1000 frames become 500 at pitch 2 and 2000 at 0.5. The pitch must be above 0; playEffect
    // keeps it from 0.25 to 4.
    const auto outFrames = Uint32(inFrames / pitch);
    // Blending needs two frames: with fewer, the unsigned inFrames - 2 below would wrap round.
    if (inFrames < 2 || outFrames == 0) return nullptr;

    auto* out = static_cast<Sint16*>(SDL_malloc(std::size_t(outFrames) * channels * sizeof(Sint16)));
    auto* chunk = static_cast<Mix_Chunk*>(SDL_malloc(sizeof(Mix_Chunk)));
    if (!out || !chunk) {
        SDL_free(out);
        SDL_free(chunk);
        return nullptr;
    }
    // Linear interpolation between the two source frames around each output frame.
    for (Uint32 frame = 0; frame < outFrames; ++frame) {
        double at = frame * double(pitch);
        auto left = Uint32(at);
        // With 4 frames at pitch 0.5, output frame 7 lies at 3.5: left drops to 2, the weight 1.5
        // is cut to 1, and source frame 3 is heard.
        if (left >= inFrames - 1) left = inFrames - 2;
        double weight = std::min(at - left, 1.0);  // the last frames hold the final sample
        for (int c = 0; c < channels; ++c) {
            double a = in[left * channels + c], b = in[(left + 1) * channels + c];
            out[frame * channels + c] = Sint16(a + (b - a) * weight);
        }
    }
    chunk->allocated = 1;  // Mix_FreeChunk frees the samples with SDL_free
    chunk->abuf = reinterpret_cast<Uint8*>(out);
    chunk->alen = outFrames * channels * sizeof(Sint16);
    chunk->volume = source.volume;
    return chunk;
}

}  // namespace engine
