#pragma once
// Pitch for SDL_mixer, which has none of its own: a copy of a chunk played faster or slower.
struct Mix_Chunk;

namespace engine {

// A new chunk that sounds `pitch` times as high (and lasts 1 / pitch as long), or null when the output
// is not 16-bit, which this does not resample. Freed with Mix_FreeChunk.
Mix_Chunk* resampleChunk(const Mix_Chunk& source, float pitch);

}  // namespace engine
