#pragma once
// Sound sources: a JSON recipe of voices (oscillators or filtered noise with an envelope), each
// sounding once, repeated, or as a melody. Times are seconds, or beats when the recipe sets a tempo.
#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

enum class Wave { Sine, Triangle, Square, Saw, Noise };
enum class FilterType { None, LowPass, HighPass, BandPass };

// One sounding of a voice: when, for how long (before the release), and its pitch glide in Hz.
struct NoteEvent {
    double start = 0, length = 0;
    double pitchFrom = 440, pitchTo = 440;
    uint32_t noiseSeed = 1;
};

struct Partial {
    double ratio = 1, gain = 1;
};

struct Voice {
    Wave wave = Wave::Sine;
    std::vector<Partial> partials{{1, 1}};
    double attack = 0.005, decay = 0.1, sustain = 1, release = 0.05;
    double gain = 1;
    FilterType filter = FilterType::None;
    double cutoffFrom = 1000, cutoffTo = 1000, q = 0.707;
    double vibratoRate = 0, vibratoDepth = 0;  // Hz, semitones
    double tremoloRate = 0, tremoloDepth = 0;  // Hz, 0..1
    std::vector<NoteEvent> events;
};

struct SoundRecipe {
    double length = 0;  // seconds; 0 = until the last voice has died away
    bool loop = false;  // tails wrap to the start so that the file repeats without a seam
    double peak = 0.89;
    int bitrate = 96;
    std::vector<Voice> voices;
};

SoundRecipe readSoundRecipe(const std::string& path);

}  // namespace assetgen
