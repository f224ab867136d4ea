#pragma once
// The headless run's pictures: it draws only when one is needed, for a shot or when the game has
// queued work for the next drawn frame (a canvas saving itself).
#include "engine/render/RenderContext.h"
#include "hosts/driver/ScriptDriver.h"

namespace hosts {

class OffscreenDisplay final : public ScriptDisplay {
public:
    explicit OffscreenDisplay(engine::RenderContext& render) : render_(render) {}

    void frameStepped() override;
    bool writeShot(const std::string& path, std::string& why) override;

private:
    engine::RenderContext& render_;
};

}  // namespace hosts
