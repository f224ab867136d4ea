/*
 * Turns a recipe into mono samples, and samples into an MP3. One mix buffer is sized for the whole
 * sound, each event of each voice is added into it, and the sum is scaled to the recipe's peak at
 * the end, so gains only matter relative to each other. Within an event a sample passes from
 * oscillator or noise through the filter to the envelope and tremolo. Phases, noise state and
 * filter memory belong to a single event, so no event disturbs another.
 */
#include "assets/generator/Synth.h"

#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <numbers>

#include "assets/generator/Json.h"

namespace assetgen {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr double kMinimumRelease = 0.002;  // a note never stops dead: that would click

double waveAt(Wave wave, double phase) {
    switch (wave) {
        case Wave::Sine:
            return std::sin(kTwoPi * phase);
        case Wave::Triangle:
            return 1 - 4 * std::abs(phase - 0.5);
        case Wave::Square:
            return phase < 0.5 ? 1 : -1;
        case Wave::Saw:
            return 2 * phase - 1;
        case Wave::Noise:
            return 0;
    }
    return 0;
}

// Attack to full, decay to the sustain level, hold until the note's length, then release.
double envelopeAt(const Voice& v, double t, double length) {
    // An attack or decay of 0 never reaches its division, since its range is then empty. With
    // attack 0.01, decay 0.1 and sustain 0.5, the level at 0.06 s is 1 - 0.5 * 0.5 = 0.75.
    auto held = [&](double u) {
        if (u < v.attack) return u / v.attack;
        if (u < v.attack + v.decay) return 1 - (1 - v.sustain) * (u - v.attack) / v.decay;
        return v.sustain;
    };
    if (t < length) return held(t);
    double release = std::max(v.release, kMinimumRelease);
    // The release starts from the level reached at the note's length, even in mid-attack, so the
    // level does not jump there.
    return held(length) * std::max(0.0, 1 - (t - length) / release);
}

// Moves by equal ratios, so a glide sounds even: halfway from 220 to 880 is 440. Both ends must be
// above zero. The clamp holds the final value through the release, where the fraction passes 1.
double glide(double from, double to, double fraction) {
    return from * std::pow(to / from, std::clamp(fraction, 0.0, 1.0));
}

// A second-order filter (the audio cookbook's biquads), retuned as the cutoff glides.
class Biquad {
public:
    void tune(FilterType type, double cutoff, double q) {
        // The cutoff is held at 0.45 of the sample rate, 19845 Hz, to stay below half the rate,
        // where these formulas stop working.
        double w = kTwoPi * std::min(cutoff, kSampleRate * 0.45) / kSampleRate;
        double alpha = std::sin(w) / (2 * q), c = std::cos(w);
        double a0 = 1 + alpha;
        if (type == FilterType::LowPass) {
            b0_ = (1 - c) / 2, b1_ = 1 - c, b2_ = (1 - c) / 2;
        } else if (type == FilterType::HighPass) {
            b0_ = (1 + c) / 2, b1_ = -(1 + c), b2_ = (1 + c) / 2;
        } else {
            b0_ = alpha, b1_ = 0, b2_ = -alpha;
        }
        // Dividing by a0 once here spares process() a division for each sample.
        a1_ = -2 * c / a0, a2_ = (1 - alpha) / a0;
        b0_ /= a0, b1_ /= a0, b2_ /= a0;
    }
    double process(double x) {
        double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        // Older values are moved along before the newer ones overwrite them, so the order of these
        // assignments matters.
        x2_ = x1_, x1_ = x, y2_ = y1_, y1_ = y;
        return y;
    }

private:
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

void renderEvent(const Voice& voice, const NoteEvent& e, std::vector<double>& out, bool wrap) {
    const double release = std::max(voice.release, kMinimumRelease);
    const auto count = static_cast<std::size_t>((e.length + release) * kSampleRate);
    const auto first = static_cast<std::size_t>(e.start * kSampleRate);
    // Phases are accumulated step by step instead of being computed from the time, so a changing
    // pitch bends the wave without a jump.
    std::vector<double> phases(voice.partials.size(), 0.0);
    uint32_t noise = e.noiseSeed;
    Biquad filter;
    for (std::size_t i = 0; i < count; ++i) {
        double t = double(i) / kSampleRate;
        double fraction = t / e.length;
        double sample = 0;
        if (voice.wave == Wave::Noise) {
            noise ^= noise << 13;
            noise ^= noise >> 17;
            noise ^= noise << 5;
            sample = (noise / 4294967295.0) * 2 - 1;
        } else {
            double hz = e.pitchFrom == e.pitchTo ? e.pitchFrom : glide(e.pitchFrom, e.pitchTo, fraction);
            // The depth is in semitones each way: 0.5 swings the pitch by a factor of up to
            // 2^(0.5/12), about 1.029.
            if (voice.vibratoDepth > 0)
                hz *= std::pow(2.0, voice.vibratoDepth / 12 * std::sin(kTwoPi * voice.vibratoRate * t));
            for (std::size_t p = 0; p < phases.size(); ++p) {
                sample += voice.partials[p].gain * waveAt(voice.wave, phases[p]);
                phases[p] = std::fmod(phases[p] + hz * voice.partials[p].ratio / kSampleRate, 1.0);
            }
        }
        if (voice.filter != FilterType::None) {
            // Retuning every 16 samples, about 0.36 ms, saves trigonometry. Sample 0 is included,
            // so the filter is tuned before its first use.
            if (i % 16 == 0)
                filter.tune(voice.filter, glide(voice.cutoffFrom, voice.cutoffTo, fraction), voice.q);
            sample = filter.process(sample);
        }
        double amplitude = voice.gain * envelopeAt(voice, t, e.length);
        // Tremolo only takes away: the factor swings between 1 - depth and 1.
        if (voice.tremoloDepth > 0)
            amplitude *= 1 - voice.tremoloDepth * (0.5 + 0.5 * std::sin(kTwoPi * voice.tremoloRate * t));
        std::size_t at = first + i;
        // In a loop a tail that passes the end continues at the start; in a one-shot it is cut
        // there.
        if (wrap)
            at %= out.size();
        else if (at >= out.size())
            break;
        out[at] += sample * amplitude;
    }
}

double naturalLength(const SoundRecipe& recipe) {
    double end = 0;
    for (const auto& voice : recipe.voices)
        for (const auto& e : voice.events)
            end = std::max(end, e.start + e.length + std::max(voice.release, kMinimumRelease));
    return end;
}

}  // namespace

std::vector<float> synthesize(const SoundRecipe& recipe) {
    double seconds = recipe.length > 0 ? recipe.length : naturalLength(recipe);
    // At least one sample, so that wrapping never takes a remainder by zero.
    std::vector<double> mix(std::max<std::size_t>(1, static_cast<std::size_t>(seconds * kSampleRate)), 0.0);
    for (const auto& voice : recipe.voices)
        for (const auto& e : voice.events)
            renderEvent(voice, e, mix, recipe.loop);
    // A loop is left unfaded, as a dip would be heard at each repeat.
    if (!recipe.loop) {
        // A cut-short one-shot fades over its last 10 ms instead of clicking.
        std::size_t fade = std::min<std::size_t>(mix.size(), kSampleRate / 100);
        for (std::size_t i = 0; i < fade; ++i)
            mix[mix.size() - 1 - i] *= double(i) / fade;
    }
    double loudest = 0;
    for (double s : mix)
        loudest = std::max(loudest, std::abs(s));
    // A silent mix stays silent instead of dividing by zero.
    double scale = loudest > 0 ? recipe.peak / loudest : 0;
    std::vector<float> samples(mix.size());
    std::transform(mix.begin(), mix.end(), samples.begin(), [&](double s) { return float(s * scale); });
    return samples;
}

std::string encodeMp3(const std::vector<float>& samples, int bitrate) {
    // Owned so that the encoder is closed on the throws below as well.
    std::unique_ptr<lame_global_flags, decltype(&lame_close)> lame(lame_init(), &lame_close);
    if (!lame) throw AssetError("mp3: the encoder cannot start");
    lame_set_in_samplerate(lame.get(), kSampleRate);
    lame_set_out_samplerate(lame.get(), kSampleRate);
    lame_set_num_channels(lame.get(), 1);
    lame_set_mode(lame.get(), MONO);
    lame_set_brate(lame.get(), bitrate);
    lame_set_quality(lame.get(), 5);
    lame_set_bWriteVbrTag(lame.get(), 1);
    // Automatic tags are off so that the reserved info frame is the very first thing in the
    // stream, where it is overwritten at the end.
    lame_set_write_id3tag_automatic(lame.get(), 0);
    if (lame_init_params(lame.get()) < 0) throw AssetError("mp3: bad encoder settings");

    std::string mp3;
    // Sized from the whole sound, though each call encodes at most one chunk, and reused for the
    // flush and the info frame.
    std::vector<unsigned char> buffer(samples.size() * 5 / 4 + 7200 + 8192);
    constexpr int kChunk = 8192;
    for (std::size_t at = 0; at < samples.size(); at += kChunk) {
        int n = static_cast<int>(std::min<std::size_t>(kChunk, samples.size() - at));
        int written = lame_encode_buffer_ieee_float(lame.get(), samples.data() + at, nullptr, n,
                                                    buffer.data(), static_cast<int>(buffer.size()));
        if (written < 0) throw AssetError("mp3: encoding failed");
        mp3.append(reinterpret_cast<const char*>(buffer.data()), written);
    }
    // Flushing brings out the samples still held by the encoder and must come before the info
    // frame is asked for, as that describes the finished stream.
    int written = lame_encode_flush(lame.get(), buffer.data(), static_cast<int>(buffer.size()));
    if (written < 0) throw AssetError("mp3: encoding failed");
    mp3.append(reinterpret_cast<const char*>(buffer.data()), written);
    // The encoder left room for the info frame at the start; fill it in now that it is known.
    std::size_t tag = lame_get_lametag_frame(lame.get(), buffer.data(), buffer.size());
    if (tag == 0 || tag > mp3.size()) throw AssetError("mp3: no info frame");
    std::memcpy(mp3.data(), buffer.data(), tag);
    return mp3;
}

}  // namespace assetgen
