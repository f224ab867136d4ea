/*
 * Generates a 440 Hz sine tone in memory and writes it as a WAV file with a hand-built header or
 * as an MP3 encoded by LAME. Both writers take their samples from tone(), so equal durations give
 * the same sound.
 */
#include "SoundFiles.h"

#include <lame/lame.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <vector>

namespace engine::testing {

namespace {
constexpr int kRate = 44100;

std::vector<int16_t> tone(double seconds) {
    // The fraction of a sample is dropped: 0.05 s gives 2205 samples.
    std::vector<int16_t> samples(std::size_t(seconds * kRate));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = int16_t(8000 * std::sin(2 * M_PI * 440 * double(i) / kRate));
    return samples;
}

template <class T>
void put(std::ofstream& out, T value) {
    out.write(reinterpret_cast<const char*>(&value), sizeof value);  // WAV is little-endian, like us
}
}  // namespace

void writeToneWav(const std::filesystem::path& path, double seconds) {
    auto samples = tone(seconds);
    auto bytes = uint32_t(samples.size() * sizeof(int16_t));
    std::ofstream out(path, std::ios::binary);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own 8 bytes, so the 44-byte header counts as 36.
    put<uint32_t>(out, 36 + bytes);
    out.write("WAVEfmt ", 8);
    put<uint32_t>(out, 16);
    put<uint16_t>(out, 1);  // PCM
    put<uint16_t>(out, 1);  // mono
    put<uint32_t>(out, kRate);
    // Bytes per second: one channel of two-byte samples.
    put<uint32_t>(out, kRate * 2);
    put<uint16_t>(out, 2);
    put<uint16_t>(out, 16);
    out.write("data", 4);
    put<uint32_t>(out, bytes);
    out.write(reinterpret_cast<const char*>(samples.data()), bytes);
}

void writeToneMp3(const std::filesystem::path& path, double seconds) {
    auto samples = tone(seconds);
    lame_t lame = lame_init();
    lame_set_in_samplerate(lame, kRate);
    lame_set_num_channels(lame, 1);
    lame_set_mode(lame, MONO);
    lame_set_brate(lame, 64);
    lame_init_params(lame);
    // LAME's worst-case bound, 1.25 bytes per sample plus 7200; one second needs 62325 bytes.
    std::vector<unsigned char> mp3(samples.size() * 5 / 4 + 7200);
    int size = lame_encode_buffer(lame, samples.data(), samples.data(), int(samples.size()), mp3.data(),
                                  int(mp3.size()));
    // The encoder holds back samples until flushed, so the tail is appended after the bytes
    // already written.
    size += lame_encode_flush(lame, mp3.data() + size, int(mp3.size()) - size);
    lame_close(lame);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(mp3.data()), size);
}

}  // namespace engine::testing
