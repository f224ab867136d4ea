#pragma once
// The per-frame record of a headless run with --frame-times: one line a frame, written as the frame
// ends, so that a benchmark reads what every frame of a screen cost.
//
//   MARK MS DRAWS QUADS TEXTURE_BYTES
//
// MARK is the name the script's latest `mark NAME` gave ("-" before any), MS the wall time from the
// start of the frame's step to the end of its drawing on the GPU, DRAWS and QUADS what the renderer
// sent, TEXTURE_BYTES the device textures alive after it.
#include <chrono>
#include <cstddef>
#include <memory>
#include <ostream>
#include <string>

#include "engine/render/Renderer.h"

namespace hosts {

class FrameTimes {
public:
    explicit FrameTimes(std::unique_ptr<std::ostream> out) : out_(std::move(out)) {}

    void setMark(std::string mark) { mark_ = std::move(mark); }
    void frameStarting() { start_ = std::chrono::steady_clock::now(); }
    void frameDrawn(const engine::Renderer::Stats& stats, std::size_t textureBytes);
    // Writes out what is still buffered; false once a line could not be written (a full disk shows
    // only at the flush).
    bool finish() { return bool(out_->flush()); }

private:
    std::unique_ptr<std::ostream> out_;
    std::string mark_ = "-";
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

// `mark NAME` (NAME one word): the frames after it carry NAME. Without a record it does nothing, so
// a script with marks also runs as a test.
void registerMarkCommand(std::shared_ptr<FrameTimes> times);

}  // namespace hosts
