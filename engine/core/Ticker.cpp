/*
 * Keeps nodes in a flat list where each node stores its own index as its slot, so adding and
 * removing need no search. Removal leaves a null hole, and tick closes the holes after its loop.
 */
#include "engine/core/Ticker.h"

#include <algorithm>

#include "engine/core/Node.h"

namespace engine {

void Ticker::add(Node* node) {
    if (node->tickerSlot() >= 0) return;
    node->setTickerSlot(int(nodes_.size()));
    nodes_.push_back(node);
}

void Ticker::remove(Node* node) {
    int slot = node->tickerSlot();
    if (slot < 0) return;
    // Erasing would shift later nodes under a running tick and make their slots wrong.
    nodes_[slot] = nullptr;
    node->setTickerSlot(-1);
    ++holes_;
}

void Ticker::tick(float dt) {
    ++number_;
    std::size_t count = nodes_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Node* node = nodes_[i];
        if (!node) continue;
        // The node may remove itself or an ancestor from the tree during its own tick.
        RefPtr<Node> guard(node);
        node->tick(dt);
    }
    // With 10 entries, 3 holes compact (12 > 10) but 2 do not.
    if (holes_ * 4 > nodes_.size()) {
        std::size_t out = 0;
        for (Node* node : nodes_) {
            if (!node) continue;
            node->setTickerSlot(int(out));
            nodes_[out++] = node;
        }
        nodes_.resize(out);
        holes_ = 0;
    }
}

void Ticker::clear() {
    for (Node* node : nodes_)
        if (node) node->setTickerSlot(-1);
    nodes_.clear();
    holes_ = 0;
}

}  // namespace engine
