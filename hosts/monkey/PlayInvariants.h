#pragma once
// What a player relies on whatever they do, checked on the running game: at most one screen view in
// the main layer, and one for every screen id that has a view at most 3.5 s after the last change; no drag
// copy "drop_view" left once the fingers are up and its fly-home is over; no loading curtain up
// 3.5 s after it came, nor a pop-up 3.5 s after it began to leave; the node count, picture memory and process
// memory within bounds. It follows the game's clock every frame; `check` reports the first rule broken.
#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/Node.h"

namespace hosts {

struct PlayFigures {
    std::size_t nodes = 0, textureBytes = 0, processBytes = 0;
    std::size_t mostNodes = 0, mostTextureBytes = 0, mostProcessBytes = 0;
};

class PlayInvariants {
public:
    PlayInvariants();
    ~PlayInvariants();
    PlayInvariants(const PlayInvariants&) = delete;
    PlayInvariants& operator=(const PlayInvariants&) = delete;

    // The first rule the game breaks now (or broke during a frame since the last check), or "".
    std::string check();
    const PlayFigures& figures() const { return figures_; }
    // The pop-ups (modal views over the screen) open for at least `seconds` of game time, the one
    // asked first for touches first.
    std::vector<engine::Node*> popupsOpenFor(double seconds) const;
    // A pop-up open or on its way out (at the last frame): either keeps the screen from changing.
    bool popupOnScreen() const;

private:
    struct Opened {
        engine::WeakRef<engine::Node> node;
        double since;
    };
    void followFrame();
    void measure();

    int service_ = 0;
    std::vector<Opened> curtains_, popups_, leaving_;
    double lastTouch_ = 0, withoutScreen_ = 0;
    int lastScene_ = 0;
    std::string frameFault_;
    PlayFigures figures_;
};

}  // namespace hosts
