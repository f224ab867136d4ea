/*
 * Turns a JSON recipe into voices whose times are all in seconds and whose melodies and repeats
 * are already spelled out as single note events. The top level first derives the time unit from
 * the tempo, then reads each voice with that unit and a seed of its own. A voice gets its events
 * either from a melody string or from a repeat loop, and both append to the same list. Problems
 * are reported through the JSON object being read, which was given the file path and the voice's
 * index.
 */
#include "assets/generator/SoundRecipe.h"

#include <charconv>
#include <cmath>
#include <map>
#include <sstream>
#include <tuple>

#include "assets/generator/Json.h"

namespace assetgen {

namespace {

// Deterministic noise seeds: the same recipe always sounds the same.
uint32_t mixSeed(uint32_t a, uint32_t b) {
    // Zero is replaced by 1 because an xorshift generator started at 0 stays at 0 and would give
    // one constant value instead of noise.
    uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u + (a << 6) + (a >> 2));
    return h ? h : 1;
}

// An xorshift generator; its state must start non-zero, which mixSeed sees to.
struct Jitter {
    uint32_t state;
    double next() {  // -1..1
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // The divisor is the largest 32-bit value, so a state of 1 lands just above -1 and the
        // largest state exactly on 1.
        return (state / 4294967295.0) * 2 - 1;
    }
};

Wave readWave(JsonObject& o) {
    static const std::map<std::string, Wave> waves{{"sine", Wave::Sine},
                                                   {"triangle", Wave::Triangle},
                                                   {"square", Wave::Square},
                                                   {"saw", Wave::Saw},
                                                   {"noise", Wave::Noise}};
    auto name = o.string("wave", "sine");
    auto it = waves.find(name);
    if (it == waves.end()) o.fail("unknown wave \"" + name + "\"");
    return it->second;
}

FilterType readFilter(JsonObject& o) {
    static const std::map<std::string, FilterType> filters{{"none", FilterType::None},
                                                           {"lowpass", FilterType::LowPass},
                                                           {"highpass", FilterType::HighPass},
                                                           {"bandpass", FilterType::BandPass}};
    auto name = o.string("filter", "none");
    auto it = filters.find(name);
    if (it == filters.end()) o.fail("unknown filter \"" + name + "\"");
    return it->second;
}

// A number or [from, to].
std::pair<double, double> readGlide(JsonObject& o, const char* key, double fallback) {
    const auto* v = o.get(key);
    if (!v) return {fallback, fallback};
    // A single number gives equal ends, which the synthesizer plays as a steady pitch; [880, 440]
    // falls by an octave.
    if (v->IsNumber()) return {v->GetDouble(), v->GetDouble()};
    if (isNumberPair(*v)) return {(*v)[0].GetDouble(), (*v)[1].GetDouble()};
    o.fail(std::string("\"") + key + "\" must be a number or [from, to]");
}

// "C5" → Hz (A4 = 440). Sharps with '#', flats with 'b'.
double noteFrequency(const std::string& name, const JsonObject& o) {
    // Counted from C, because the octave number changes at C: A and B are the top of their octave,
    // so they get 9 and 11.
    static const int semitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') o.fail("bad note \"" + name + "\"");
    int n = semitone[name[0] - 'A'];
    std::size_t i = 1;
    if (name[i] == '#' || name[i] == 'b') {
        n += name[i] == '#' ? 1 : -1;
        ++i;
    }
    int octave = 0;
    const char* end = name.data() + name.size();
    auto parsed = std::from_chars(name.data() + i, end, octave);
    // The octave must use up the rest of the name: "C5x" is refused, and so is "C#", which leaves
    // no digits to read.
    if (parsed.ec != std::errc() || parsed.ptr != end) o.fail("bad note \"" + name + "\"");
    // "C5" gives 6 * 12 + 0 = 72, three semitones above A4 at 69, so 440 * 2^(3/12) is about
    // 523.25 Hz. "Cb4" gives 59, the B below.
    int midi = (octave + 1) * 12 + n;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// "C5:1 E5+G5:0.5 r:1": notes (or chords joined by '+', or a rest "r") with lengths in time units.
void readMelody(const std::string& melody, double start, double legato, double unit, uint32_t seed,
                const JsonObject& o, std::vector<NoteEvent>& events) {
    std::istringstream tokens(melody);
    std::string token;
    // Counts in time units; only the events that are stored are converted to seconds.
    double at = start;
    while (tokens >> token) {
        auto colon = token.find(':');
        if (colon == std::string::npos) o.fail("note \"" + token + "\" needs \":length\"");
        double beats = 0;
        const char* end = token.data() + token.size();
        auto parsed = std::from_chars(token.data() + colon + 1, end, beats);
        if (parsed.ec != std::errc() || parsed.ptr != end) o.fail("bad length in \"" + token + "\"");
        if (beats <= 0) o.fail("bad length in \"" + token + "\"");
        std::string pitches = token.substr(0, colon);
        if (pitches != "r") {
            std::istringstream chord(pitches);
            std::string note;
            // The notes of a chord share one start and length, but the growing event count gives
            // each its own noise seed.
            while (std::getline(chord, note, '+')) {
                double hz = noteFrequency(note, o);
                // Legato shortens the sound, not the spacing: at tempo 120 with the default 0.9,
                // "C5:1" is held for 0.45 s and the next note still starts 0.5 s after it.
                events.push_back({at * unit, beats * legato * unit, hz, hz,
                                  mixSeed(seed, static_cast<uint32_t>(events.size()))});
            }
        }
        at += beats;
    }
}

Voice readVoice(const rapidjson::Value& value, const std::string& where, double unit, uint32_t seed) {
    JsonObject o(value, where);
    Voice voice;
    voice.wave = readWave(o);
    if (const auto* partials = o.get("partials")) {
        if (!partials->IsArray() || partials->Empty()) o.fail("\"partials\" must be a list of [ratio, gain]");
        // Drops the built-in single partial so that the listed ones replace it instead of adding
        // to it.
        voice.partials.clear();
        for (const auto& p : partials->GetArray()) {
            if (!isNumberPair(p)) o.fail("\"partials\" must be a list of [ratio, gain]");
            voice.partials.push_back({p[0].GetDouble(), p[1].GetDouble()});
        }
    }
    // The defaults are divided by the unit first so that they stay in seconds at any tempo: at 120
    // the unit is 0.5, and 0.005 / 0.5 * 0.5 is 0.005 s again. A given value is in time units.
    voice.attack = o.number("attack", 0.005 / unit) * unit;
    voice.decay = o.number("decay", 0.1 / unit) * unit;
    voice.sustain = o.number("sustain", 1);
    voice.release = o.number("release", 0.05 / unit) * unit;
    voice.gain = o.number("gain", 1);
    voice.filter = readFilter(o);
    std::tie(voice.cutoffFrom, voice.cutoffTo) = readGlide(o, "cutoff", 1000);
    voice.q = o.number("q", 0.707);
    std::tie(voice.vibratoRate, voice.vibratoDepth) = o.pair("vibrato", {0, 0});
    std::tie(voice.tremoloRate, voice.tremoloDepth) = o.pair("tremolo", {0, 0});
    // The filter divides by q when it is tuned, so zero cannot be allowed through.
    if (voice.q <= 0) o.fail("\"q\" must be positive");
    if (voice.sustain < 0 || voice.sustain > 1) o.fail("\"sustain\" must be 0-1");

    double at = o.number("at", 0);
    if (o.has("notes")) {
        readMelody(o.string("notes"), at, o.number("legato", 0.9), unit, seed, o, voice.events);
    } else {
        double length = o.number("length");
        auto [from, to] = readGlide(o, "pitch", 440);
        int repeat = o.integer("repeat", 1);
        // Without "every" the repeats follow back to back, each release sounding over the start of
        // the next.
        double every = o.number("every", length);
        double jitter = o.number("jitter", 0);
        if (repeat < 1) o.fail("\"repeat\" must be at least 1");
        if (length <= 0) o.fail("\"length\" must be positive");
        Jitter random{mixSeed(seed, 77)};
        for (int i = 0; i < repeat; ++i) {
            // Jitter moves a start either way: with every 0.5 and jitter 0.1 the third falls
            // between 0.9 and 1.1 after "at". Starts are held at 0 because they later become
            // unsigned sample positions.
            double start = std::max(0.0, at + i * every + jitter * random.next());
            voice.events.push_back({start * unit, length * unit, from, to, mixSeed(seed, i)});
        }
    }
    // Glides work on the ratio of the two pitches, which has no meaning at or below zero.
    for (const auto& e : voice.events)
        if (e.pitchFrom <= 0 || e.pitchTo <= 0) o.fail("pitches must be positive");
    o.rejectUnknown();
    return voice;
}

}  // namespace

SoundRecipe readSoundRecipe(const std::string& path) {
    auto json = loadJsonFile(path);
    JsonObject top(json, path);
    SoundRecipe recipe;
    double tempo = top.number("tempo", 0);
    if (top.has("tempo") && tempo <= 0) top.fail("\"tempo\" must be positive");
    // A tempo of 120 makes one unit 0.5 s; without a tempo the units are plain seconds.
    double unit = tempo > 0 ? 60.0 / tempo : 1.0;  // seconds per time unit
    recipe.length = top.number("length", 0) * unit;
    recipe.loop = top.boolean("loop", false);
    // A loop wraps its tails at this length, so it cannot be left to follow from the notes.
    if (recipe.loop && recipe.length <= 0) top.fail("a looping sound needs its \"length\"");
    recipe.peak = top.number("peak", 0.89);
    recipe.bitrate = top.integer("bitrate", 96);
    auto seed = static_cast<uint32_t>(top.integer("seed", 1));
    const auto& voices = top.require("voices");
    if (!voices.IsArray() || voices.Empty()) top.fail("\"voices\" must be a non-empty array");
    for (rapidjson::SizeType i = 0; i < voices.Size(); ++i)
        recipe.voices.push_back(
            readVoice(voices[i], path + ": voices[" + std::to_string(i) + "]", unit, mixSeed(seed, i + 1)));
    top.rejectUnknown();
    return recipe;
}

}  // namespace assetgen
