#pragma once
// The headless run's pictures: it draws only when one is needed, for a shot or when the game has
// queued work for the next drawn frame (a canvas saving itself); with a frame record, it draws every
// frame, waits for the GPU and records what the frame cost. Redrawing changes only, it draws every
// frame too.
#include <memory>

#include "engine/render/RenderContext.h"
#include "hosts/driver/ScriptDriver.h"
#include "hosts/headless/FrameTimes.h"

namespace hosts {

class OffscreenDisplay final : public ScriptDisplay {
public:
    OffscreenDisplay(engine::RenderContext& render, std::shared_ptr<FrameTimes> times,
                     bool drawEveryFrame = false)
        : render_(render), times_(std::move(times)), drawEveryFrame_(drawEveryFrame) {}

    void frameStarting() override;
    void frameStepped() override;
    bool writeShot(const std::string& path, std::string& why) override;

private:
    engine::RenderContext& render_;
    std::shared_ptr<FrameTimes> times_;
    bool drawEveryFrame_;
};

}  // namespace hosts
