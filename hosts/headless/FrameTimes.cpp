/*
 * Writes one record line for each drawn frame and adds the `mark` command, which changes the name
 * those lines begin with. The command and the display share one FrameTimes, so a mark shows from
 * the next frame written.
 */
#include "hosts/headless/FrameTimes.h"

#include "engine/platform/ScriptRegistry.h"

namespace hosts {

void FrameTimes::frameDrawn(const engine::Renderer::Stats& stats, std::size_t textureBytes) {
    std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start_;
    *out_ << mark_ << ' ' << took.count() << ' ' << stats.drawCalls << ' ' << stats.quads << ' '
          << textureBytes << '\n';
}

void registerMarkCommand(std::shared_ptr<FrameTimes> times) {
    engine::ScriptCommands::instance().add(
        "mark", {[times](const engine::ScriptLine& line, std::string& error) -> engine::ScriptStep {
                     if (line.argCount() != 1) {
                         error = "usage: mark NAME";
                         return nullptr;
                     }
                     // Registered with `false`, so the driver runs no extra frame after it: a mark
                     // adds no line to the record.
                     return [times, mark = line.arg(0)](engine::ScriptContext&) {
                         if (times) times->setMark(mark);
                     };
                 },
                 false});
}

}  // namespace hosts
