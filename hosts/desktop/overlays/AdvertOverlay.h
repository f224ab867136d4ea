#pragma once
// A full-window advert stand-in: the game dimmed behind a card with a title, a line of text and a
// close button. It takes every touch until it is closed.
#include <functional>
#include <string>

#include "engine/core/Node.h"

namespace hosts {

class AdvertOverlay : public engine::Node {
public:
    // `closed` runs when the player taps the close button, just before the overlay goes.
    static AdvertOverlay* create(const std::string& title, const std::string& line,
                                 std::function<void()> closed) {
        return engine::create<AdvertOverlay>(title, line, std::move(closed));
    }
    using Node::init;
    bool init(const std::string& title, const std::string& line, std::function<void()> closed);

protected:
    engine::Node* card() const { return card_.get(); }
    engine::Node* closeButton() const { return close_.get(); }

private:
    engine::RefPtr<engine::Node> card_, close_;
    std::function<void()> closed_;
};

}  // namespace hosts
